/*
 * Offers a coin amount in return for an ad and starts at most one pay-out per opening. OnOpen
 * resets what the previous opening left, GetBtnClick asks for the ad, and the ad's answer reaches
 * Payout, which launches the coin flight. The landing callback then credits the coins and closes
 * the panel. openCount_ ties an answer to the opening that asked for it, and Getsucceed blocks
 * both quitting and a second pay-out once the flight has begun.
 */
#include "game/rewards/GetGoldPanel.h"

#include "framework/AudioExtend.h"
#include "framework/AudioManager.h"
#include "framework/UIManager.h"
#include "game/data/QelData.h"
#include "game/rewards/AdAsk.h"
#include "game/rewards/IconFlyPanel.h"
#include "game/rewards/NumberText_internal.h"
#include "game/rewards/PointManager.h"
#include "game/road/LevelRoad.h"
#include "hub/ComponentExtend.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace GameMain::Runtime {

HEAP_COMPONENT(GetGoldPanel);

void GetGoldPanel::Reflect(eng::Reflector& r) {
    Qel::UIBase::Reflect(r);
    r.Ref("RVImage", &GetGoldPanel::RVImage);
    r.Ref("Text_Tip", &GetGoldPanel::Text_Tip);
    r.Ref("getBtn", &GetGoldPanel::getBtn);
    r.Ref("QuitBtn", &GetGoldPanel::QuitBtn);
    r.Ref("valueText", &GetGoldPanel::valueText);
    r.Ref("MainImg", &GetGoldPanel::MainImg);
    r.Ref("Img_Light", &GetGoldPanel::Img_Light);
}

void GetGoldPanel::Awake() {
    Qel::UIBase::Awake();
    if (eng::Button* quit = QuitBtn.Get()) QuitBtnCanvas = ComponentExtend::GetOrAddComponent<eng::CanvasGroup>(quit);
    if (eng::Image* light = Img_Light.Get()) {
        // Pulses between the authored scale and 0.8 without an end of its own, so OnDestroy has to
        // kill it.
        lightPulse_ = eng::Tween::Scale(light->transform(), kLightScale, kLightSeconds)
                          .SetLoops(-1, eng::LoopType::Yoyo);
    }
}

void GetGoldPanel::OnDestroy() {
    BtnQuit.Kill();
    lightPulse_.Kill();
    Qel::UIBase::OnDestroy();
}

void GetGoldPanel::Init() {
    LevelRoad::AddGamePauseUI(this);
    Qel::UIBase::Init();
    eng::Ref<GetGoldPanel> self = ref<GetGoldPanel>();
    Qel::AudioExtend::AddButtonEvent(getBtn.Get(), [self] {
        if (GetGoldPanel* panel = self.Get()) panel->GetBtnClick();
    });
    Qel::AudioExtend::AddButtonEvent(QuitBtn.Get(), [self] {
        if (GetGoldPanel* panel = self.Get()) panel->QuitClick();
    });
}

void GetGoldPanel::OnOpen(const Qel::UIArgs& obj) {
    Qel::UIBase::OnOpen(obj);
    ++openCount_;
    if (eng::CanvasGroup* group = QuitBtnCanvas.Get()) group->alpha = 0;
    Qel::AudioManager::Instance()->PlaySoundNormal("奖励展示");
    Getsucceed = false;
    quitPressed_ = false;
    if (eng::Button* claim = getBtn.Get()) claim->interactable = true;

    // No argument, or one that does not read as a float, counts as 0 and shows "+0"; 12.5 shows
    // "+12.5".
    const float* amount = obj.empty() ? nullptr : obj[0].As<float>();
    value = amount ? *amount : 0.0f;
    SetRV(false);
    if (eng::Text* text = valueText.Get()) text->text = "+" + ShortNumber(value);

    // A fade from the previous opening may still be running and would write alpha against the new
    // one. The new fade keeps the button transparent for 1 s and has it fully shown at 2 s.
    BtnQuit.Kill();
    if (eng::CanvasGroup* group = QuitBtnCanvas.Get()) {
        eng::Ref<eng::CanvasGroup> target = group;
        BtnQuit = eng::Tween::Sequence()
                      .AppendInterval(kQuitDelay)
                      .Append(eng::Tween::To<float>([target] { return target ? target->alpha : 1.0f; },
                                                    [target](float a) {
                                                        if (eng::CanvasGroup* g = target.Get()) g->alpha = a;
                                                    },
                                                    1.0f, kQuitFade)
                                  .SetLink(*group))
                      .SetLink(*this);
    }
}

void GetGoldPanel::SetRV(bool isrv) {
    IsRV = isrv;
    // The video badge and the line that asks for a video belong to a claim that shows one.
    if (eng::Image* badge = RVImage.Get()) badge->gameObject()->SetActive(isrv);
    if (eng::Text* tip = Text_Tip.Get()) tip->gameObject()->SetActive(isrv);
    // The label makes room for the badge only while the badge is there.
    if (eng::RectTransform* label = ClaimLabel()) {
        // Remembered before the first move, since afterwards the label's own x may already be 0.
        // An authored x of 30 gives 30 with the badge and 0 without it.
        if (!claimLabelX_) claimLabelX_ = label->anchoredPosition().x;
        label->SetAnchoredPosition({isrv ? *claimLabelX_ : 0.0f, label->anchoredPosition().y});
    }
}

// The label is found by name, so renaming the child "Text" in the template leaves SetRV with no
// label to move.
eng::RectTransform* GetGoldPanel::ClaimLabel() const {
    eng::Button* claim = getBtn.Get();
    eng::Transform* label = claim ? claim->transform().Find("Text") : nullptr;
    return label ? label->gameObject()->GetComponent<eng::RectTransform>() : nullptr;
}

void GetGoldPanel::GetBtnClick() {
    // Switched off before the ask, so a second tap cannot request another ad while this one is
    // pending.
    if (eng::Button* claim = getBtn.Get()) claim->interactable = false;
    eng::Ref<GetGoldPanel> self = ref<GetGoldPanel>();
    const int opening = openCount_;
    auto payout = [self, opening] {
        GetGoldPanel* panel = self.Get();
        // isOpen alone would let an answer asked for in opening 3 pay in opening 4 of the same
        // panel; the count rejects it.
        if (panel && panel->openCount_ == opening && panel->isOpen) panel->Payout();
    };
    const bool asked = IsRV ? AdAsk::Video(payout, nullptr) : AdAsk::Interstitial(AdAsk::For::Reward, payout, nullptr);
    // Told there is no ad now: the player may try again later without leaving.
    if (!asked)
        if (eng::Button* claim = getBtn.Get()) claim->interactable = true;
}

void GetGoldPanel::Payout() {
    // An ad that answers twice still starts one flight only.
    if (Getsucceed) return;
    Getsucceed = true;
    Qel::AudioManager::Instance()->PlaySoundNormal("获得金币");
    eng::Ref<GetGoldPanel> self = ref<GetGoldPanel>();
    auto land = [self] {
        GetGoldPanel* panel = self.Get();
        if (!panel) return;
        // Credited before the close, so code that runs on closing finds the coins already added.
        Qel::QelData::SetGold(Qel::QelData::gold() + panel->value);
        if (panel->isOpen) Qel::UIManager::Instance().CloseCanvas(panel);
    };
    IconFlyPanel* fly = Qel::UIManager::Instance().PopupOpenCanvas<IconFlyPanel>({}, nullptr);
    // An empty gold leaves nothing to copy for the flight, so it is treated like a missing fly
    // panel.
    if (!fly || !fly->gold) {
        // Without a flight the coins still belong to the player.
        land();
        return;
    }
    const eng::Vec3 from = MainImg ? MainImg->position() : transform().position();
    const eng::Vec3 to = PointManager::Instance()->goldPoint(true);
    fly->StartRoutine(fly->BounceMoneyIenum(fly->gold.Get(), kCoins, from, to, land, kFlySpeed));
}

void GetGoldPanel::QuitClick() {
    // The coins are on their way: they land, pay and close the panel once.
    if (Getsucceed || quitPressed_) return;
    // Set before closing, so further taps while the panel closes are ignored; the next OnOpen
    // clears it.
    quitPressed_ = true;
    Qel::UIManager::Instance().CloseCanvas(this);
}

}  // namespace GameMain::Runtime
