/*
 * Shows one daily task and takes its claim through a popup. SetValue stores the task and the day's
 * record, then ResoloverAwardType derives the state from them and dresses the button through
 * ShowButton. A click runs OnGetClick, which opens the popup and leaves a callback; when the popup
 * closes, OnClaimClosed either turns the button on again or stores state 2. Awake has to run
 * before SetValue, since the label colours are parsed there.
 */
#include "game/screens/SignInItem.h"

#include <cstdio>

#include "framework/AudioExtend.h"
#include "framework/LanguageManager.h"
#include "framework/UIManager.h"
#include "game/data/ValueData.h"
#include "game/rewards/GetGoldPanel.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace GameMain::Runtime {

HEAP_COMPONENT(SignInItem);

namespace {

std::string Text(const std::string& code) {
    Qel::LanguageManager* language = Qel::LanguageManager::Instance();
    return language ? language->GetText(code) : std::string(Qel::LanguageManager::kMissingText);
}

// Coins in general number format: 50 shows as 50, 2.5 as 2.5.
std::string Number(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

// Puts the target into the first {0}: "Win {0} games" with 3 becomes "Win 3 games". A text without
// the mark comes back unchanged.
std::string FillTarget(std::string text, int condition) {
    if (size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(condition));
    return text;
}

}  // namespace

void SignInItem::Reflect(eng::Reflector& r) {
    r.Field("taskType", &SignInItem::taskType);
    r.Ref("Text_Des", &SignInItem::Text_Des);
    r.Ref("Text_Num", &SignInItem::Text_Num);
    r.Ref("Btn_num", &SignInItem::Btn_num);
    r.Ref("Img_Icon", &SignInItem::Img_Icon);
    r.Ref("Btn_get", &SignInItem::Btn_get);
    r.Field("Bright", &SignInItem::Bright);
    r.Field("Black", &SignInItem::Black);
    r.Field("Yellow", &SignInItem::Yellow);
    r.Field("gold", &SignInItem::gold);
}

void SignInItem::Awake() {
    BtnText_BrightColor = eng::Color::FromHex(kBrightColor);
    BtnText_BlackColor = eng::Color::FromHex(kBlackColor);
    BtnText_YellowColor = eng::Color::FromHex(kYellowColor);
    eng::Ref<SignInItem> self = ref<SignInItem>();
    Qel::AudioExtend::AddButtonEvent(Btn_get.Get(), [self] {
        if (SignInItem* row = self.Get()) row->OnGetClick();
    });
}

void SignInItem::SetValue(const TaskReward& taskReward, int /*day*/) {
    everydayLogin = ValueData::GetCurDayRewardItem(taskType);
    // Kept for later: ResoloverAwardType reads the condition from it and OnGetClick the coins.
    taskReward1 = taskReward;
    if (eng::Text* des = Text_Des.Get()) des->text = FillTarget(Text(taskReward.describe), taskReward.condition);
    if (eng::Text* num = Text_Num.Get()) num->text = "+" + Number(taskReward.rewardCount);
    if (eng::Image* icon = Img_Icon.Get()) icon->sprite = gold;
    ResoloverAwardType();
}

void SignInItem::ResoloverAwardType() {
    if (!everydayLogin) return;
    int state = everydayLogin->getState();
    // State 2 is not recomputed, so a claimed task cannot become claimable again through its
    // count.
    if (state == 2) {
        ShowButton(Black, Text(kClaimedCode), BtnText_BlackColor);
    } else {
        const int count = everydayLogin->curCount();
        // With a condition of 3, a count of 2 stores state 0 and shows "2/3"; a count of 3 or more
        // stores state 1 and shows the claim label.
        state = count >= taskReward1.condition ? 1 : 0;
        everydayLogin->SetGetState(state);
        if (state == 1)
            ShowButton(Yellow, Text(kClaimCode), BtnText_YellowColor);
        else
            ShowButton(Bright, std::to_string(count) + "/" + std::to_string(taskReward1.condition), BtnText_BrightColor);
    }
    if (eng::Button* button = Btn_get.Get()) button->interactable = state == 1;
}

void SignInItem::ShowButton(const eng::AssetRef<eng::Sprite>& sprite, const std::string& label, eng::Color colour) {
    if (eng::Button* button = Btn_get.Get())
        if (eng::Image* picture = button->GetComponent<eng::Image>()) picture->sprite = sprite;
    if (eng::Text* text = Btn_num.Get()) {
        text->text = label;
        text->color = colour;
    }
}

void SignInItem::OnGetClick() {
    eng::Button* button = Btn_get.Get();
    // Off before the popup opens, so a second click cannot open another one for the same task.
    if (button) button->interactable = false;
    GetGoldPanel* popup = Qel::UIManager::Instance().PopupOpenCanvas<GetGoldPanel>(taskReward1.rewardCount, nullptr);
    if (!popup) {
        // Without the claim panel the task must stay claimable, not locked behind a dead button.
        OnClaimClosed(false);
        return;
    }
    eng::Ref<SignInItem> self = ref<SignInItem>();
    eng::Ref<GetGoldPanel> claim = popup->ref<GetGoldPanel>();
    // Row and popup are looked up again when the callback runs, as either may be gone by then; a
    // vanished popup counts as not claimed.
    popup->SetOnCloseCallback([self, claim] {
        SignInItem* row = self.Get();
        GetGoldPanel* panel = claim.Get();
        if (row) row->OnClaimClosed(panel && panel->Getsucceed);
    });
}

void SignInItem::OnClaimClosed(bool claimed) {
    eng::Button* button = Btn_get.Get();
    if (!claimed) {
        if (button) button->interactable = true;
        return;
    }
    // OnGetClick left the button off, so the label normally takes the black colour; the bright one
    // applies if the button was switched on again while the popup was open.
    const bool usable = button && button->interactable;
    ShowButton(Black, Text(kClaimedCode), usable ? BtnText_BrightColor : BtnText_BlackColor);
    if (everydayLogin) everydayLogin->SetGetState(2);
}

}  // namespace GameMain::Runtime
