#include "framework/UIBase.h"

#include "hub/EventManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Log.h"
#include "platform/tween/Tween.h"

namespace Qel {

HEAP_COMPONENT(UIBase);

void UIBase::Reflect(eng::Reflector& r) {
    r.Field("UIOrder", &UIBase::UIOrder);
    r.Field("CloseAminSpeed", &UIBase::CloseAminSpeed);
}

void UIBase::Awake() {
    if (auto* hub = GameMain::Runtime::EventManager::Instance()) {
        hub->ChangeCurLanguage.Add(this, &UIBase::ChangeLanguage);
        hub_ = hub;
    }
}

void UIBase::OnDestroy() {
    if (auto* hub = hub_.Get()) hub->ChangeCurLanguage.Remove(this, &UIBase::ChangeLanguage);
    bodyTween.Kill();
}

void UIBase::Init() { UIBG = transform().Find(kBodyPath); }

void UIBase::OnOpen(const UIArgs&) {
    if (!InitOver) {
        Init();
        InitOver = true;
    }
    if (!gameObject()->activeSelf()) {
        isOpen = true;
        gameObject()->SetActive(true);
    }
    if (!UIBG) {
        eng::Log::Error("UIBase: panel \"" + gameObject()->name() + "\" has no body at " + kBodyPath +
                        "; its open stops before OnOpen()");
        return;
    }
    OpenAnima();
    OnOpen();
}

void UIBase::OpenAnima() {
    if (!UIBG) return;
    bodyTween.Kill();
    UIBG->SetLocalScale(eng::Vec3{0.0f});
    bodyTween = eng::Tween::Scale(*UIBG, 1.0f, kOpenSeconds).SetEase(eng::Ease::OutBack);
}

void UIBase::OnClose() {
    formUI.Reset();
    if (isPopup) {
        FinishClose();
        return;
    }
    eng::Ref<UIBase> self = ref<UIBase>();
    CloseAnim([self] {
        if (UIBase* panel = self.Get()) panel->FinishClose();
    });
}

void UIBase::CloseAnim(std::function<void()> callback) {
    bodyTween.Kill();
    if (UIBG) {
        UIBG->SetLocalScale(eng::Vec3{1.0f});
        bodyTween = eng::Tween::Scale(*UIBG, 0.0f, CloseAminSpeed).SetEase(eng::Ease::InBack);
    }
    // No body or no tween system: nothing to wait for, and a close must still finish.
    if (!bodyTween.IsActive()) {
        if (callback) callback();
        return;
    }
    if (callback) bodyTween.OnComplete(std::move(callback));
}

void UIBase::FinishClose() {
    isOpen = false;
    // Taken out first: a callback may set the callback of the next close.
    std::function<void()> callback = std::move(CloseCallBack);
    CloseCallBack = nullptr;
    // Hidden before the callback runs, so a callback that opens this panel again finds it closed.
    gameObject()->SetActive(false);
    if (callback) callback();
}

}  // namespace Qel
