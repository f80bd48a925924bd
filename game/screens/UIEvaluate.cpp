/*
 * Shows a rating prompt whose row of stars follows the last press. Init attaches listeners that
 * resolve their reference to the panel at the click, so a click after the panel is gone does
 * nothing. A press on a star goes through OnStarsClick, which turns the button into a count, to
 * Light, which repaints the whole row.
 */
#include "game/screens/UIEvaluate.h"

#include "framework/UIManager.h"
#include "game/data/ValueData.h"
#include "game/screens/UISetting.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace GameMain::Runtime {

HEAP_COMPONENT(UIEvaluate);

void UIEvaluate::Reflect(eng::Reflector& r) {
    Qel::UIBase::Reflect(r);
    r.Ref("Btn_Ok", &UIEvaluate::Btn_Ok);
    r.Ref("Btn_Close", &UIEvaluate::Btn_Close);
    r.Ref("Btn_ContactUs", &UIEvaluate::Btn_ContactUs);
    r.Ref("BtnStars", &UIEvaluate::BtnStars);
    r.Field("StarLight", &UIEvaluate::StarLight);
    r.Field("StarBlack", &UIEvaluate::StarBlack);
}

void UIEvaluate::Init() {
    Qel::UIBase::Init();
    eng::Ref<UIEvaluate> self = ref<UIEvaluate>();
    auto bind = [&self](const eng::Ref<eng::Button>& button, void (UIEvaluate::*handler)()) {
        if (eng::Button* b = button.Get()) b->onClick.AddListener([self, handler] {
            if (UIEvaluate* panel = self.Get()) (panel->*handler)();
        });
    };
    bind(Btn_Ok, &UIEvaluate::OnOkClick);
    // Closing and confirming share one handler, so both buttons have the same effect.
    bind(Btn_Close, &UIEvaluate::OnOkClick);
    bind(Btn_ContactUs, &UIEvaluate::OnContactUsClick);
    for (const eng::Ref<eng::Button>& star : BtnStars) {
        eng::Ref<eng::Button> pressed = star;
        if (eng::Button* b = star.Get()) b->onClick.AddListener([self, pressed] {
            if (UIEvaluate* panel = self.Get()) panel->OnStarsClick(pressed.Get());
        });
    }
}

void UIEvaluate::OnOpen() {
    ValueData::SetPromptEvaluation(ValueData::PromptEvaluation() + 1);
    Light(0);
}

// The index is found by comparing buttons; one that is not in BtnStars changes nothing. Pressing
// the third star gives k = 2 and so Light(3).
void UIEvaluate::OnStarsClick(eng::Button* b) {
    for (size_t k = 0; k < BtnStars.size(); ++k) {
        if (BtnStars[k].Get() == b) {
            Light(static_cast<int>(k) + 1);
            return;
        }
    }
}

// Indexes below count get StarLight, the rest StarBlack: 3 lights 0, 1 and 2, and 0 darkens the
// row. Empty entries and buttons without an Image are skipped.
void UIEvaluate::Light(int count) {
    for (size_t i = 0; i < BtnStars.size(); ++i) {
        eng::Button* star = BtnStars[i].Get();
        eng::Image* picture = star ? star->GetComponent<eng::Image>() : nullptr;
        if (picture) picture->sprite = static_cast<int>(i) < count ? StarLight : StarBlack;
    }
}

void UIEvaluate::OnContactUsClick() { UISetting::OpenGooldUrl(); }

void UIEvaluate::OnOkClick() { Qel::UIManager::Instance().CloseCanvas(this); }

}  // namespace GameMain::Runtime
