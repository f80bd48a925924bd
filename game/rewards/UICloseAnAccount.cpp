/*
 * Runs the level result from opening to the next level or the retry. OnOpen sets the panel up for
 * LevelRoad::IsGameWin, and a button press then starts a chain of callbacks: an ad where one is
 * due, the multiplier strip if a won level's video was watched, the coin flight, the payment, and
 * finally the wheel or the retry. Gold is added when the flight reports its landing, not at the
 * press. Callbacks hold a reference to the panel and check it, since they can outlive it;
 * openCount_ and closing_ tell a late ad timeout whether it still concerns the current opening.
 */
#include "game/rewards/UICloseAnAccount.h"

#include <memory>
#include <utility>

#include "framework/AudioExtend.h"
#include "framework/AudioManager.h"
#include "framework/LanguageManager.h"
#include "framework/MonoExtension.h"
#include "framework/TweenerCanvasGroup.h"
#include "framework/UIManager.h"
#include "game/data/ValueData.h"
#include "game/rewards/AdAsk.h"
#include "game/rewards/AssetsCloseAnAccount.h"
#include "game/rewards/IconFlyPanel.h"
#include "game/rewards/NumberText_internal.h"
#include "game/rewards/UIDrawALotteryOrRaffle.h"
#include "game/road/LevelRoad.h"
#include "hub/ComponentExtend.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace GameMain::Runtime {

HEAP_COMPONENT(UICloseAnAccount);

void UICloseAnAccount::Reflect(eng::Reflector& r) {
    Qel::UIBase::Reflect(r);
    r.Ref("GO_Win", &UICloseAnAccount::GO_Win);
    r.Ref("GO_Fail", &UICloseAnAccount::GO_Fail);
    r.Ref("Text_RewardNum", &UICloseAnAccount::Text_RewardNum);
    r.Ref("Btn_More", &UICloseAnAccount::Btn_More);
    r.Ref("Btn_NextLevel", &UICloseAnAccount::Btn_NextLevel);
    r.Ref("Btn_Reset", &UICloseAnAccount::Btn_Reset);
    r.Ref("Text_More", &UICloseAnAccount::Text_More);
    r.Ref("Img_IconPos", &UICloseAnAccount::Img_IconPos);
    r.Ref("TranCash", &UICloseAnAccount::TranCash);
    r.Ref("RollingGroup", &UICloseAnAccount::RollingGroup);
    r.Ref("Particles", &UICloseAnAccount::Particles);
    r.Ref("Img_Fail", &UICloseAnAccount::Img_Fail);
    // These five are plain values that a template can override, so the numbers in the header are
    // defaults; the strip's arithmetic must work from the fields, not from those numbers.
    r.Field("InitGroupPos", &UICloseAnAccount::InitGroupPos);
    r.Field("IsGroupStop", &UICloseAnAccount::IsGroupStop);
    r.Field("StandardGroupX", &UICloseAnAccount::StandardGroupX);
    r.Field("SpaceGroupX", &UICloseAnAccount::SpaceGroupX);
    r.Field("MultiplierX", &UICloseAnAccount::MultiplierX);
}

void UICloseAnAccount::Awake() {
    Qel::UIBase::Awake();
    AssetDataAccount = AssetsCloseAnAccount::Load();
    eng::Ref<UICloseAnAccount> self = ref<UICloseAnAccount>();
    // Wraps a method as a button handler that looks the panel up at each press and does nothing
    // once it is gone.
    auto bind = [self](void (UICloseAnAccount::*path)()) {
        return [self, path] {
            if (UICloseAnAccount* panel = self.Get()) (panel->*path)();
        };
    };
    Qel::AudioExtend::AddButtonEvent(Btn_More.Get(), bind(&UICloseAnAccount::OnMoreClick));
    Qel::AudioExtend::AddButtonEvent(Btn_NextLevel.Get(), bind(&UICloseAnAccount::OnNextClick));
    Qel::AudioExtend::AddButtonEvent(Btn_Reset.Get(), bind(&UICloseAnAccount::OnResetClick));
    if (Btn_Reset) TCGReset = ComponentExtend::GetOrAddComponent<Qel::TweenerCanvasGroup>(Btn_Reset.Get());
    if (Btn_NextLevel) TCGLevelNext = ComponentExtend::GetOrAddComponent<Qel::TweenerCanvasGroup>(Btn_NextLevel.Get());
    // The strip's resting height is fixed here, after the template's InitGroupPos has been read;
    // RoLlingAwardEnd changes x and reuses this y.
    RollingTargetPos.y = InitGroupPos.y;
    LevelRoad::AddGamePauseUI(this);
    if (eng::Image* fail = Img_Fail.Get()) {
        // Loops without end, so OnDestroy has to kill it.
        failTurn_ = eng::Tween::LocalRotate(fail->transform(), eng::Vec3{0, 0, 360}, kFailTurnSeconds,
                                            eng::RotateMode::FastBeyond360)
                        .SetEase(eng::Ease::Linear)
                        .SetLoops(-1, eng::LoopType::Restart);
    }
}

void UICloseAnAccount::OnDestroy() {
    SeqRolling.Kill();
    failTurn_.Kill();
    Qel::UIBase::OnDestroy();
}

// A missing asset makes the reward 0; the flow still runs and pays nothing.
float UICloseAnAccount::BaseReward() const { return AssetDataAccount ? AssetDataAccount->HaploidReward : 0.0f; }

void UICloseAnAccount::SetButtonsUsable(bool more, bool next, bool reset) {
    if (eng::Button* b = Btn_More.Get()) b->interactable = more;
    if (eng::Button* b = Btn_NextLevel.Get()) b->interactable = next;
    if (eng::Button* b = Btn_Reset.Get()) b->interactable = reset;
}

void UICloseAnAccount::OnOpen() {
    // Makes ad timeouts from an earlier opening recognisable as stale. Together with clearing
    // closing_, this must come before any button can be pressed.
    ++openCount_;
    closing_ = false;
    SetButtonsUsable(true, true, true);
    const bool won = LevelRoad::IsGameWin;
    if (eng::SceneObject* go = GO_Win.Get()) go->SetActive(won);
    if (eng::SceneObject* go = GO_Fail.Get()) go->SetActive(!won);
    if (eng::Button* next = Btn_NextLevel.Get()) next->gameObject()->SetActive(won);
    if (eng::Button* reset = Btn_Reset.Get()) reset->gameObject()->SetActive(!won);
    // Just the button that matches the outcome fades in: hidden for 2 s, then shown over 1 s,
    // which leaves the video button alone on screen at first.
    if (Qel::TweenerCanvasGroup* fade = (won ? TCGLevelNext : TCGReset).Get())
        fade->DoHideToShow(kButtonFadeDelay, kButtonFadeSeconds, nullptr);
    ChangeLanguage();

    // Clears the multiplier of an earlier win, so a path without the strip pays the base reward.
    // The texts show that base amount and are not updated after a draw.
    RewardMultiple = 1;
    for (eng::Ref<eng::Text>& text : Text_RewardNum)
        if (eng::Text* t = text.Get()) t->text = "+" + ShortNumber(BaseReward());
    ValueData::SetCurrentGameCount(ValueData::CurrentGameCount() + 1);
    Qel::AudioManager::Instance()->PlaySoundNormal(won ? "胜利结算" : "失败结算");
    if (won) PalyWinParticle();
    else CloseWinParticle();
}

void UICloseAnAccount::ChangeLanguage() {
    // The label depends on the outcome as well as the language, which is why OnOpen calls this
    // too.
    if (eng::Text* label = Text_More.Get())
        label->text = Qel::LanguageManager::Instance()->GetText(LevelRoad::IsGameWin ? kMoreWinCode : kMoreFailCode);
}

// Passes the request to AdAsk as a rewarded video or an interstitial. `closed` and `failed` go
// through as given, so callers must check the panel themselves; `noAnswer` gets wrapped in the
// check below.
void UICloseAnAccount::AskAd(bool rewarded, std::function<void()> closed, std::function<void()> failed,
                             std::function<void()> noAnswer) {
    eng::Ref<UICloseAnAccount> self = ref<UICloseAnAccount>();
    const int opening = openCount_;
    // Only for the opening that asked, while it still waits.
    auto late = [self, opening, noAnswer = std::move(noAnswer)] {
        UICloseAnAccount* panel = self.Get();
        // A timeout is dropped if the panel is gone, closed, closing or opened again. For example,
        // one asked for in opening 4 does nothing once openCount_ is 5.
        if (!panel || !panel->isOpen || panel->openCount_ != opening || panel->closing_) return;
        if (noAnswer) noAnswer();
    };
    if (rewarded) AdAsk::Video(std::move(closed), std::move(failed), std::move(late));
    else AdAsk::Interstitial(AdAsk::For::GoingOn, std::move(closed), std::move(failed), std::move(late));
}

// The coins fly, the gold is added and the wheel opens. All buttons go dead first, because a
// second press during the ad or the flight would start a second payment.
void UICloseAnAccount::OnNextClick() {
    SetButtonsUsable(false, false, false);
    eng::Ref<UICloseAnAccount> self = ref<UICloseAnAccount>();
    auto goOn = [self] {
        UICloseAnAccount* panel = self.Get();
        if (!panel) return;
        panel->FlyCoins([self] {
            UICloseAnAccount* p = self.Get();
            if (!p) return;
            ValueData::SetGold(ValueData::gold() + p->BaseReward() * static_cast<float>(p->RewardMultiple));
            p->OpDrawPanel();
        });
    };
    // Levels 1 and 2 go straight on; from level 3 the interstitial comes first.
    if (ValueData::CurrentSelectedLevel() < kInterstitialFromLevel) {
        goOn();
        return;
    }
    // The same continuation serves all three outcomes, so an interstitial that fails or gets no
    // answer costs the player nothing.
    AskAd(false, goOn, goOn, goOn);
}

// After a win the video buys a multiplier draw, and the strip's end pays it. After a loss it buys
// the base reward followed by a retry. In both cases a failed or unanswered video reaches giveBack
// and the player can choose again.
void UICloseAnAccount::OnMoreClick() {
    SetButtonsUsable(false, false, false);
    eng::Ref<UICloseAnAccount> self = ref<UICloseAnAccount>();
    auto giveBack = [self] {
        if (UICloseAnAccount* panel = self.Get()) panel->SetButtonsUsable(true, true, true);
    };
    if (LevelRoad::IsGameWin) {
        // While the strip rolls, a reward is already on its way, so no further video is asked for.
        if (!IsGroupStop) return;
        AskAd(true,
              [self] {
                  UICloseAnAccount* panel = self.Get();
                  // Checked again because time has passed since the press; a roll already under
                  // way must not be restarted or given a new multiplier.
                  if (!panel || !panel->IsGroupStop) return;
                  panel->RoLlingAwardPlay();
                  Qel::AudioManager::Instance()->PlaySoundNormal("结算抽奖");
                  const int multiple = CaculateMultiple();
                  panel->RewardMultiple = multiple;
                  // Cells count from 0 and start at multiplier 1, so a multiplier of 4 stops at
                  // cell 3 and a multiplier of 2 at cell 1.
                  panel->MultiplierX = multiple - 1;
              },
              giveBack, giveBack);
        return;
    }
    AskAd(true,
          [self] {
              if (UICloseAnAccount* panel = self.Get()) {
                  // RewardMultiple is still 1 from OnOpen here, so a lost level pays the base
                  // reward once.
                  panel->ReawrdGold([self] {
                      if (UICloseAnAccount* p = self.Get()) p->ResetGame();
                  });
              }
          },
          giveBack, giveBack);
}

void UICloseAnAccount::OnResetClick() {
    if (eng::Button* b = Btn_Reset.Get()) b->interactable = false;
    if (ValueData::CurrentSelectedLevel() < kInterstitialFromLevel) {
        ResetGame();
        return;
    }
    eng::Ref<UICloseAnAccount> self = ref<UICloseAnAccount>();
    auto retry = [self] {
        if (UICloseAnAccount* panel = self.Get()) panel->ResetGame();
    };
    // Closed, failed and unanswered all lead to the retry.
    AskAd(false, retry, retry, retry);
}

int UICloseAnAccount::CaculateMultiple() {
    // The upper bound is excluded, so a is 0 to 10: 0 and 1 give 4, 2 and 3 give 3, and the seven
    // values from 4 to 10 give 2.
    const int a = eng::Random::Range(0, 11);
    if (a <= 1) return 4;
    if (a <= 3) return 3;
    return 2;
}

// Opens the flight panel and runs the coin routine on it. `landed` carries the payment, so each
// way out of this method has to pass it on or call it.
void UICloseAnAccount::FlyCoins(std::function<void()> landed) {
    IconFlyPanel* fly = Qel::UIManager::Instance().PopupOpenCanvas<IconFlyPanel>({}, nullptr);
    if (!fly || !fly->gold) {
        // No flight to watch: the coins are still paid.
        if (landed) landed();
        return;
    }
    // A missing start image falls back to the panel's own position, and a missing target to the
    // start, so the flight still runs and can report its landing.
    const eng::Vec3 from = Img_IconPos ? Img_IconPos->transform().position() : transform().position();
    const eng::Vec3 to = TranCash ? TranCash->position() : from;
    fly->StartRoutine(fly->BounceMoneyIenum(fly->gold.Get(), kFlyCoins, from, to, std::move(landed), kFlySpeed));
}

// Pays and closes, then lets `act` choose where to go: OpDrawPanel after the strip, ResetGame
// after a loss.
void UICloseAnAccount::ReawrdGold(std::function<void()> act) {
    // From here the panel only pays and leaves; a press meanwhile would pay or leave twice.
    SetButtonsUsable(false, false, false);
    eng::Ref<UICloseAnAccount> self = ref<UICloseAnAccount>();
    FlyCoins([self, act = std::move(act)] {
        UICloseAnAccount* panel = self.Get();
        if (!panel) return;
        // Reads the multiplier at landing. A base of 20 with a multiplier of 3 adds 60.
        ValueData::SetGold(ValueData::gold() + panel->BaseReward() * static_cast<float>(panel->RewardMultiple));
        panel->CloseSelf();
        Qel::AudioManager::Instance()->PlaySoundNormal("获得金币");
        if (act) act();
    });
}

// May be called more than once per opening: ReawrdGold closes the panel, then OpDrawPanel or
// ResetGame asks again. closing_ turns the later calls into no-ops, and OnOpen clears it.
void UICloseAnAccount::CloseSelf() {
    if (closing_ || !isOpen) return;
    closing_ = true;
    Qel::UIManager::Instance().CloseCanvas(this);
}

void UICloseAnAccount::OpDrawPanel() {
    CloseSelf();
    eng::Ref<UICloseAnAccount> self = ref<UICloseAnAccount>();
    // The argument is the number of spins, read by the wheel's OnOpen.
    auto* wheel = Qel::UIManager::Instance().OpenCanvas<UIDrawALotteryOrRaffle>({1});
    if (!wheel) {
        // With no wheel there is no close callback to wait for, so the next step is taken at once;
        // otherwise the game would stop here.
        AfterWheel();
        return;
    }
    wheel->SetOnCloseCallback([self] {
        if (UICloseAnAccount* panel = self.Get()) panel->AfterWheel();
    });
}

void UICloseAnAccount::AfterWheel() {
    bool taskReady = false;
    // State 1 marks a task as ready; one such item is enough.
    for (const EverydayLoginAwardItem& item : ValueData::GetCurDayAward().Items) taskReady = taskReady || item.getState() == 1;
    if (taskReady) {
        // The next level waits for the tasks panel to close. If that panel cannot open, control
        // falls through to the direct call below.
        if (Qel::UIBase* tasks = Qel::UIManager::Instance().OpenCanvas("UISign_in")) {
            tasks->SetOnCloseCallback([] {
                if (LevelRoad* road = LevelRoad::Instance()) road->NextLevel();
            });
            return;
        }
    }
    if (LevelRoad* road = LevelRoad::Instance()) road->NextLevel();
}

void UICloseAnAccount::ResetGame() {
    CloseSelf();
    if (LevelRoad* road = LevelRoad::Instance()) road->ResetGameLevel();
}

// First of three strip phases, each started by the completion of the one before and all sharing
// SeqRolling. A missing strip jumps to RoLlingAwardEnd, so the reward is still paid.
void UICloseAnAccount::RoLlingAwardPlay() {
    // The strip's end pays and leaves; nothing else may start meanwhile.
    SetButtonsUsable(false, false, false);
    IsGroupStop = false;
    eng::RectTransform* strip = RollingGroup.Get();
    if (!strip) {
        RoLlingAwardEnd();
        return;
    }
    eng::Ref<UICloseAnAccount> self = ref<UICloseAnAccount>();
    SeqRolling.Kill();
    // Moves five cells to the left from wherever the strip stands: 5 * 127.5 = 637.5 units with
    // the default spacing. InCirc starts slowly and speeds up, leading into the linear phase.
    SeqRolling = eng::Tween::LocalMoveX(strip->transform(), strip->transform().localPosition().x - 5 * SpaceGroupX, 2.0f)
                     .SetEase(eng::Ease::InCirc)
                     .OnComplete([self] {
                         if (UICloseAnAccount* panel = self.Get()) panel->RoLlingAwardLoop();
                     });
}

void UICloseAnAccount::RoLlingAwardLoop() {
    eng::RectTransform* strip = RollingGroup.Get();
    if (!strip) {
        RoLlingAwardEnd();
        return;
    }
    eng::Transform& t = strip->transform();
    // Jumps back to the strip's start before the fast run; z is kept so that the drawing depth
    // does not change.
    t.SetLocalPosition(eng::Vec3{InitGroupPos.x, InitGroupPos.y, t.localPosition().z});
    eng::Ref<UICloseAnAccount> self = ref<UICloseAnAccount>();
    SeqRolling.Kill();
    SeqRolling = eng::Tween::LocalMoveX(t, kLoopEndX, 1.0f).SetEase(eng::Ease::Linear).OnComplete([self] {
        if (UICloseAnAccount* panel = self.Get()) panel->RoLlingAwardEnd();
    });
}

void UICloseAnAccount::RoLlingAwardEnd() {
    // Cells lie to the right of each other, so reaching a later one moves the strip further left.
    // With the defaults, cell 3 gives -1857.8 - 127.5 * 3 = -2240.3.
    const float target = StandardGroupX - SpaceGroupX * static_cast<float>(MultiplierX);
    RollingTargetPos.x = target;
    eng::Ref<UICloseAnAccount> self = ref<UICloseAnAccount>();
    auto stand = [self] {
        UICloseAnAccount* panel = self.Get();
        if (!panel) return;
        // Marks the strip as standing before paying, so a later opening can roll it again.
        panel->IsGroupStop = true;
        panel->ReawrdGold([self] {
            if (UICloseAnAccount* p = self.Get()) p->OpDrawPanel();
        });
    };
    eng::RectTransform* strip = RollingGroup.Get();
    if (!strip) {
        stand();
        return;
    }
    eng::Transform& t = strip->transform();
    // Starts nine cells to the right of the target, so the last phase covers the same distance for
    // each multiplier: for cell 3, from -1092.8 to -2240.3. OutCirc slows it to a stop.
    t.SetLocalPosition(eng::Vec3{target + 9 * SpaceGroupX, RollingTargetPos.y, t.localPosition().z});
    SeqRolling.Kill();
    SeqRolling = eng::Tween::LocalMoveX(t, target, 3.0f).SetEase(eng::Ease::OutCirc).OnComplete(stand);
}

void UICloseAnAccount::PalyWinParticle() {
    for (eng::Ref<eng::ParticleSystem>& particle : Particles) {
        if (eng::ParticleSystem* p = particle.Get()) {
            // The object has to be active before Play, since CloseWinParticle deactivates it after
            // a loss.
            p->gameObject()->SetActive(true);
            p->Play();
        }
    }
}

void UICloseAnAccount::CloseWinParticle() {
    for (eng::Ref<eng::ParticleSystem>& particle : Particles)
        if (eng::ParticleSystem* p = particle.Get()) p->gameObject()->SetActive(false);
}

}  // namespace GameMain::Runtime
