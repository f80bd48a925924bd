/*
 * Shows short messages by cycling pooled tip objects. Open moves a tip from the idle queue to the
 * showing queue and starts its fade and rise; the end of the rise calls TipDone, which returns the
 * tip to the pool and hides the layer after the last one. Awake must run before Open, since it
 * loads the template and sets the positions.
 */
#include "framework/UITip.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Resources.h"
#include "platform/core/Screen.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Log.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTween.h"

namespace Qel {

HEAP_COMPONENT(UITip);

UITip* UITip::CreateLayer(int order) {
    eng::SceneObject* layer = eng::SceneObject::Create("UITip");
    layer->SetLayer(5);
    layer->AddComponent<eng::RectTransform>();
    eng::Canvas* canvas = layer->AddComponent<eng::Canvas>();
    canvas->renderMode = eng::RenderMode::ScreenSpaceOverlay;
    canvas->sortingLayerName = "UI";
    canvas->sortingOrder = order;
    layer->AddComponent<eng::CanvasScaler>();
    // Added last, so the canvas is already set up when Awake runs.
    return layer->AddComponent<UITip>();
}

void UITip::Awake() {
    _instance = this;
    // Whole pixels first: a 1081-pixel screen centres tips at 540, not 540.5.
    const int width = eng::Screen::width(), height = eng::Screen::height();
    // On a screen 1080 pixels high tips start at y 680 and end at 980; the climb is 300 pixels at
    // any height.
    TextInitPos = {static_cast<float>(width / 2), static_cast<float>(height - 400), 0};
    TextTargetPos = {static_cast<float>(width / 2), static_cast<float>(height - 100), 0};
    eng::Log::Warning("初始高度：" + std::to_string(height - 400));
    eng::Log::Warning("最终高度：" + std::to_string(height - 100));
    Go_UItip = eng::Resources::Load<eng::SceneObject>("Uitip_Text");
    if (!Go_UItip) return;  // the loader logged why; Open then shows nothing
    for (int i = 0; i < kPoolSize; ++i) InitTipQueue.push_back(MakeTip()->ref());
}

eng::SceneObject* UITip::MakeTip() {
    eng::SceneObject* tip = eng::Instantiate(*Go_UItip, &transform());
    tip->SetActive(false);
    return tip;
}

void UITip::Show(const std::string& text) {
    UITip* tip = Instance();
    if (!tip) tip = CreateLayer();
    if (tip) tip->Open(text);
}

UITip* UITip::Open(const std::string& ob) {
    gameObject()->SetActive(true);
    if (!Go_UItip) {
        eng::Log::Error("UITip: no tip template \"Uitip_Text\"; the message \"" + ob + "\" is not shown");
        return this;
    }
    while (!InitTipQueue.empty() && !InitTipQueue.front()) InitTipQueue.pop_front();
    eng::SceneObject* tip = nullptr;
    if (InitTipQueue.empty()) {
        tip = MakeTip();
    } else {
        tip = InitTipQueue.front().Get();
        InitTipQueue.pop_front();
    }
    CurTipQueue.push_back(tip->ref());

    tip->SetActive(true);
    eng::Text* text = tip->GetComponentInChildren<eng::Text>(true);
    // The previous use faded this text to 0, so a pooled tip would stay invisible without the
    // reset.
    if (text) text->color.a = 1;
    tip->transform().SetPosition(TextInitPos);
    if (text) {
        text->text = ob;
        eng::UiTween::Fade(*text, 0.0f, kFadeSeconds);
    }
    // The callback holds a reference, not this, so a rise that ends after the layer is destroyed
    // does nothing.
    eng::Ref<UITip> self = ref<UITip>();
    eng::Tween::MoveY(tip->transform(), TextTargetPos.y, kRiseSeconds).OnComplete([self] {
        if (UITip* layer = self.Get()) layer->TipDone();
    });
    return this;
}

// Takes the oldest showing tip as the finished one, which holds because every rise lasts
// kRiseSeconds. A tip destroyed meanwhile leaves the queue without joining the pool.
void UITip::TipDone() {
    if (!CurTipQueue.empty()) {
        eng::Ref<eng::SceneObject> done = CurTipQueue.front();
        CurTipQueue.pop_front();
        if (eng::SceneObject* tip = done.Get()) {
            InitTipQueue.push_back(done);
            tip->SetActive(false);
        }
    }
    if (CurTipQueue.empty()) Close();
}

UITip* UITip::Close() {
    gameObject()->SetActive(false);
    return this;
}

}  // namespace Qel
