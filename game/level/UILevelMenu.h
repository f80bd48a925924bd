#pragma once
// The pause menu of the level screen: continue, restart, change the theme or go home. Restart
// and home first show an interstitial and act only once it has been shown and closed; if none
// can be shown nothing happens and the menu stays. Pauses the level while it is open.
#include "framework/UIBase.h"

namespace eng {
class Button;
}

namespace GameMain::Runtime {

class UILevelMenu : public Qel::UIBase {
public:
    static void Reflect(eng::Reflector& r);

    // Creation: binds the five buttons with the click sound, registers as pausing.
    void Init() override;

    // --- buttons (always usable; each press asks again) ---
    void OnContinueClick();  // closes the menu
    void OnCLoseClick();     // the same
    void OnThemeClick();     // closes the menu and opens the themes panel
    void OnResetClick();     // interstitial, then closes and restarts the level
    void OnHomeClick();      // interstitial, then closes and goes to the level select

    // --- set in the template ---
    eng::Ref<eng::Button> Btn_Continue, Btn_Reset, Btn_Theme, Btn_Home, Btn_Close;
};

}  // namespace GameMain::Runtime
