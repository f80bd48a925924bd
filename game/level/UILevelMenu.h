#pragma once
// The pause menu of the level screen: continue, restart, change the theme or go home. Restart
// and home first show an interstitial and act once it has been shown and closed; when none can
// be shown they act at once, and when the ad service does not answer, after the same short wait
// the result panel gives it (AdAsk). Pauses the level while it is open.
#include "framework/UIBase.h"

namespace eng {
class Button;
}

namespace GameMain::Runtime {

class LevelRoad;

class UILevelMenu : public Qel::UIBase {
public:
    static void Reflect(eng::Reflector& r);

    // Creation: binds the five buttons with the click sound, registers as pausing.
    void Init() override;
    void OnOpen() override;

    // --- buttons (always usable; each press asks again) ---
    void OnContinueClick();  // closes the menu
    void OnCLoseClick();     // the same
    void OnThemeClick();     // closes the menu and opens the themes panel
    void OnResetClick();     // interstitial (or none), then closes and restarts the level
    void OnHomeClick();      // interstitial (or none), then closes and goes to the level select

    // --- set in the template ---
    eng::Ref<eng::Button> Btn_Continue, Btn_Reset, Btn_Theme, Btn_Home, Btn_Close;

private:
    // Asks for the interstitial, then closes the menu and runs `step`, once per opening.
    void GoOnAfterAd(void (*step)(LevelRoad&));

    int openCount_ = 0;  // tells late answers which opening they belong to
};

}  // namespace GameMain::Runtime
