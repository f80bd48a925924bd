#pragma once
// The demo popup: the picture kit in a finished-looking panel, its texts from the language
// table, a drop-down that switches the language, a button that raises a tip and a close button.
#include "framework/UIBase.h"

namespace eng {
class Button;
class Dropdown;
}  // namespace eng

namespace Qel {

class DemoPopup : public UIBase {
public:
    static void Reflect(eng::Reflector& r);
    // Creation: binds the buttons and the drop-down.
    void Awake() override;
    // Each open and each language change: the drop-down shows the current language.
    void OnOpen() override;
    void ChangeLanguage() override { OnOpen(); }
    using UIBase::OnOpen;

    eng::Ref<eng::Button> Btn_Close;
    eng::Ref<eng::Button> Btn_Tip;
    eng::Ref<eng::Dropdown> Drop_Language;

    static constexpr const char* kTipCode = "900005";
};

}  // namespace Qel
