#pragma once
// One row of the daily tasks panel: the task's description, its coins and a claim button that
// shows the progress ("2/3", green, off), the claim (yellow, on) or the claimed look (grey, off).
// The row's kind is set in the template; the progress and the claim state are the day's records
// in the preference store, and a claim goes through the gold claim popup, which pays the coins.
#include <optional>

#include "game/data/EverydayLoginAwardItem.h"
#include "game/screens/AssetData_SignIn.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"
#include "platform/render/Sprite.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

namespace Qel {
class UIBase;
}

namespace GameMain::Runtime {

class SignInItem : public eng::Component {
public:
    static void Reflect(eng::Reflector& r);
    // Creation: the three label colours, the claim button bound with the click sound.
    void Awake() override;

    // --- showing ---
    // Fills the row from `taskReward` and this row's record of the current login day; `day` is
    // not used.
    void SetValue(const TaskReward& taskReward, int day);
    // Recomputes the state (0 in progress, 1 claimable; 2 claimed stays), stores it and shows it.
    void ResoloverAwardType();

    // --- claiming ---
    // Turns the button off and opens the gold claim popup with the task's coins. A claim that
    // succeeds marks the row claimed; leaving the popup turns the button on again.
    void OnGetClick();

    // --- set in the template ---
    TaskType taskType = TaskType::Login;
    eng::Ref<eng::Text> Text_Des;   // description
    eng::Ref<eng::Text> Text_Num;   // "+" and the coins
    eng::Ref<eng::Text> Btn_num;    // label on the claim button
    eng::Ref<eng::Image> Img_Icon;  // reward icon
    eng::Ref<eng::Button> Btn_get;  // claim button
    eng::AssetRef<eng::Sprite> Bright, Black, Yellow;  // button pictures: in progress, claimed, claimable
    eng::AssetRef<eng::Sprite> gold;                   // the coin

    // --- state ---
    TaskReward taskReward1;                              // the task last shown
    std::optional<EverydayLoginAwardItem> everydayLogin;  // this row's record; set by SetValue
    eng::Color BtnText_BrightColor, BtnText_BlackColor, BtnText_YellowColor;  // parsed at creation

    static constexpr const char* kBrightColor = "#167A47";
    static constexpr const char* kBlackColor = "#5A5353";
    static constexpr const char* kYellowColor = "#E37D05";
    static constexpr const char* kClaimCode = "10025";
    static constexpr const char* kClaimedCode = "10100";

private:
    void ShowButton(const eng::AssetRef<eng::Sprite>& sprite, const std::string& label, eng::Color colour);
    // The gold claim popup has closed; `claimed` tells whether it paid.
    void OnClaimClosed(bool claimed);
};

}  // namespace GameMain::Runtime
