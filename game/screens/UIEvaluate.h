#pragma once
// The rating prompt: five stars that light up to the one pressed, an OK button and a button to
// the store page. The game flow shows it once; each opening counts in ValueData::PromptEvaluation.
// The stars only show the choice: nothing stores or sends it.
#include <vector>

#include "framework/UIBase.h"
#include "platform/core/Resources.h"
#include "platform/render/Sprite.h"

namespace eng {
class Button;
}

namespace GameMain::Runtime {

class UIEvaluate : public Qel::UIBase {
public:
    static void Reflect(eng::Reflector& r);

    // --- the panel ---
    // Creation: binds the buttons and the stars, without a click sound.
    void Init() override;
    // Every open: counts the showing; every star dark.
    void OnOpen() override;
    using Qel::UIBase::OnOpen;

    // --- buttons ---
    // Stars 0..k light up, k being the pressed star's index; the rest go dark.
    void OnStarsClick(eng::Button* b);
    void OnContactUsClick();  // the store page
    void OnOkClick();         // closes the prompt

    // --- set in the template ---
    eng::Ref<eng::Button> Btn_Ok, Btn_Close, Btn_ContactUs;
    std::vector<eng::Ref<eng::Button>> BtnStars;  // in order
    eng::AssetRef<eng::Sprite> StarLight, StarBlack;

private:
    void Light(int count);
};

}  // namespace GameMain::Runtime
