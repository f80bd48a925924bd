/*
 * Runs an endless hide-and-fly cycle for one tappable balloon and turns a tap into a coin offer.
 * Init looks up the clip's length once, OnOpen hides the balloon and starts the routine, and
 * StartBallon then alternates waiting with showing and hiding. A tap and a new opening both go
 * through ResetAnim, which stops the old routine before starting another, so the cycle begins
 * again with the hidden wait.
 */
#include "game/rewards/BalloonPanel.h"

#include "framework/AudioExtend.h"
#include "framework/UIManager.h"
#include "game/rewards/BalloonPanelConfig.h"
#include "game/rewards/GetGoldPanel.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Log.h"
#include "platform/render/Animator.h"
#include "platform/render/RuntimeAnimatorController.h"
#include "platform/ui/Button.h"

namespace GameMain::Runtime {

HEAP_COMPONENT(BalloonPanel);

void BalloonPanel::Reflect(eng::Reflector& r) {
    Qel::UIBase::Reflect(r);
    r.Ref("balloonBtn", &BalloonPanel::balloonBtn);
    r.Field("delayTime", &BalloonPanel::delayTime);
}

void BalloonPanel::Init() {
    Qel::UIBase::Init();
    mAnim = GetComponent<eng::Animator>();
    eng::Ref<BalloonPanel> self = ref<BalloonPanel>();
    Qel::AudioExtend::AddButtonEvent(balloonBtn.Get(), [self] {
        if (BalloonPanel* panel = self.Get()) panel->BtnClick();
    });
    balloonPanelConfig = BalloonPanelConfig::Load();
    const eng::AnimationClip* fly = GetAnimation(mAnim.Get(), kFlyClip);
    FlyTime = fly ? fly->length : 0.0f;
}

const eng::AnimationClip* BalloonPanel::GetAnimation(const eng::Animator* anim, const std::string& animName) {
    if (anim && anim->runtimeAnimatorController()) {
        for (const eng::AnimationClip& clip : anim->runtimeAnimatorController()->animationClips)
            if (clip.name == animName) return &clip;
    }
    eng::Log::Error("获取到的片段是空的：" + animName);
    return nullptr;
}

void BalloonPanel::OnOpen() {
    Hide();
    ResetAnim();
    LoopCount = kLoopCount;
}

void BalloonPanel::Hide() {
    if (eng::Button* balloon = balloonBtn.Get()) balloon->gameObject()->SetActive(false);
    if (eng::Animator* anim = mAnim.Get()) anim->SetEnabled(false);
}

void BalloonPanel::ResetAnim() {
    if (mCoroutine.IsRunning()) {
        StopRoutine(mCoroutine);
        Hide();
    }
    // Without the flight's length the balloon cannot be timed.
    if (FlyTime <= 0) return;
    mCoroutine = StartRoutine(StartBallon());
}

eng::Routine BalloonPanel::StartBallon() {
    co_await eng::WaitForSeconds{delayTime};
    for (;;) {
        if (eng::Button* balloon = balloonBtn.Get()) balloon->gameObject()->SetActive(true);
        if (eng::Animator* anim = mAnim.Get()) anim->SetEnabled(true);
        // The flight lasts whole passes of the clip: a 4 s clip with LoopCount 2 keeps the balloon
        // up for 8 s.
        co_await eng::WaitForSeconds{FlyTime * static_cast<float>(LoopCount)};
        Hide();
        // This wait leads straight to the next showing, so each gap is one delayTime; the wait
        // before the loop serves the first flight only.
        co_await eng::WaitForSeconds{delayTime};
    }
}

void BalloonPanel::BtnClick() {
    const BalloonPanelData reward = balloonPanelConfig ? balloonPanelConfig->GetReward() : BalloonPanelData{};
    // Opening the panel resets it to the mode without a video, so SetRV has to follow the open.
    // Without a config the amount offered is 0.
    if (GetGoldPanel* claim = Qel::UIManager::Instance().PopupOpenCanvas<GetGoldPanel>(reward.value, nullptr))
        claim->SetRV(true);
    ResetAnim();
}

}  // namespace GameMain::Runtime
