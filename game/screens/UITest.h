#pragma once
// The hidden developer panel. Behind a password it offers a small operation window: coins +1000,
// five watched ads for today's task, one more login day, the text language, the stored test-ad
// switch and a wipe of every stored value (the app quits after it). The window folds into a
// floating button that the tester drags around; released, the button docks to the nearer side
// edge, and a tap unfolds the window again. Testers reach it through HiddenTestGesture on the
// level select or the app's --test-panel option (UITest::Open).
//
// The password is kept only as its SHA-256 (the template's "TestPasswordHash"), compared exactly;
// the entered text is never logged or shown, and the field masks it.
#include <string>
#include <string_view>

#include "framework/UIBase.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/tween/TweenHandle.h"
#include "platform/ui/PointerEvents.h"

namespace eng {
class Button;
class CanvasScaler;
class Dropdown;
class InputField;
class RectTransform;
class SceneObject;
class Text;
class Toggle;
}  // namespace eng

namespace GameMain::Runtime {

class EventManager;

class UITest : public Qel::UIBase,
               public eng::PointerClickHandler,
               public eng::BeginDragHandler,
               public eng::DragHandler,
               public eng::EndDragHandler {
public:
    static void Reflect(eng::Reflector& r);
    // Creation: takes the scaler and the button's rectangle, fills the language list, wires
    // the field, buttons and switch, and follows the coin balance.
    void Awake() override;
    void OnDestroy() override;
    // Keeps the floating button on the screen.
    void Update() override;

    // Opens the panel through the panel manager (for the app's --test-panel and the gesture).
    static UITest* Open();

    // --- showing ---
    // Every open: the operation window when unlocked in this run, else the password prompt.
    void OnOpen() override;
    using Qel::UIBase::OnOpen;
    // The switch, the coin balance and the login day as stored now.
    void UpdateShow();

    // --- password ---
    // Right: unlocks for the rest of the run. Wrong: the tip "密码错误" and an empty field.
    void EnterPasswordComplete(const std::string& text);
    // Lower-case hex SHA-256 of `text`.
    static std::string PasswordHash(std::string_view text);
    // SHA-256 of the build's default password.
    static constexpr const char* kDefaultPasswordHash =
        "586f6249fdbbac74595204af9b2cb15090d4521c1617fb5c470845650f706ea4";
    static constexpr const char* kWrongPasswordTip = "密码错误";

    // --- actions ---
    void OnAddGoldClick();       // coins + 1000
    void OnAddAd();              // five watched ads for today's task
    void OnAddLoginDay();        // login day + 1, shown at once
    void OnClearPlayerPre();     // deletes every stored value, then quits the app
    void OnLookADClick(bool on); // stores the switch
    void ChangLanguage(int index);  // the option's text read as a device language name
    void BtnClose1Click();       // closes the panel

    // --- folding and the floating button ---
    void OpenUIFrom();   // unfold: the window pops from scale 0 over 0.6 s, the button hides
    void CloseUIFrom();  // fold: the window shrinks away over 0.6 s, the button shows and docks
    void OnShowClick();  // tap on the floating button: unfold and refresh
    // Docks the button to the nearer side edge of the reference width over 0.2 s.
    void UpdateShowBtnPos();
    // Puts the button back at its last on-screen place when it left the screen.
    void OutScreenHoldPos();
    // True when `tran`'s centre lies on or beyond an edge of the screen.
    bool JudgeOutScreen(const eng::RectTransform& tran) const;

    // --- pointer callbacks on the panel's area ---
    void OnPointerClick(eng::PointerEventData& e) override;
    void OnBeginDrag(eng::PointerEventData& e) override;
    void OnDrag(eng::PointerEventData& e) override;
    void OnEndDrag(eng::PointerEventData& e) override;

    // --- the stored switch ("UITest_IsTest_LookAd", default on) ---
    static bool IsTest_LookAd();
    static void SetIsTest_LookAd(bool on);
    static constexpr std::string_view kLookAdKey = "UITest_IsTest_LookAd";

    static constexpr float kUnfoldSeconds = 0.6f;
    static constexpr float kDockSeconds = 0.2f;
    static constexpr float kAddGold = 1000;
    static constexpr int kAddAds = 5;

    // --- set in the template ---
    eng::Ref<eng::SceneObject> Go_Operation;  // the operation window
    eng::Ref<eng::SceneObject> Go_Verify;     // the password prompt
    eng::Ref<eng::InputField> InputField_MiMa;
    eng::Ref<eng::Dropdown> Dropdown_Language;
    eng::Ref<eng::Toggle> Toggle_LookAD;
    eng::Ref<eng::Button> Btn_ShowBtn;   // the floating button
    eng::Ref<eng::Button> But_Close;     // fold
    eng::Ref<eng::Button> But_Close2;    // close the panel
    eng::Ref<eng::Button> Btn_VerifyClose;  // close the panel from the password prompt
    eng::Ref<eng::Button> Btn_AddGold, Btn_AddAD, Btn_AddLoginDay, Btn_ClearPlayerPre;
    eng::Ref<eng::Text> Text_AddGold, Text_AddLoginDay;
    std::string TestPasswordHash = kDefaultPasswordHash;  // the password's SHA-256, lower-case hex

    // --- state ---
    eng::Ref<eng::RectTransform> ShowBtnRectTransform;  // taken at creation
    eng::Ref<eng::CanvasScaler> mCanvasScaler;          // taken at creation; docking reads its width
    bool EnterPassCOmponlete = false;  // unlocked in this run (never stored)
    bool CanDrag = false;              // true exactly while the window is folded
    bool IsDrag = false;               // a drag of the panel's area is in progress
    eng::Vec3 Vector3Cache{0.0f};      // the floating button's last on-screen world position

private:
    void ShowGold();
    // Points the language list at the language now shown.
    void ShowLanguage();
    eng::TweenHandle foldTween_;
    eng::TweenHandle dockTween_;
    eng::Ref<EventManager> hub_;  // the hub whose UpdateGoldEvent is followed
};

}  // namespace GameMain::Runtime
