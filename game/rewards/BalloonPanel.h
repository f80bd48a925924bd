#pragma once
// The balloon: an overlay opened once at launch and never closed. A tappable balloon stays
// hidden delayTime s, then floats across (the animator's "Fly" clip, LoopCount times), hides
// again, and so on for the whole run. A tap draws a coin reward from "BalloonPanelConfig" and
// offers it on the gold claim panel after a rewarded video; the cycle restarts hidden.
#include <memory>
#include <string>

#include "framework/UIBase.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace eng {
class Animator;
class Button;
class AnimationClip;
}  // namespace eng

namespace GameMain::Runtime {

class BalloonPanelConfig;

class BalloonPanel : public Qel::UIBase {
public:
    static void Reflect(eng::Reflector& r);
    // First open: the animator, the balloon button, the config and the flight's length.
    void Init() override;
    // Each open: the balloon hidden, the cycle started afresh.
    void OnOpen() override;
    using Qel::UIBase::OnOpen;

    // Stops a running cycle (balloon hidden, animator off) and starts a new one.
    void ResetAnim();
    // The cycle: wait delayTime; show and fly FlyTime x LoopCount s; hide; again.
    eng::Routine StartBallon();
    // The controller's first clip named `animName`; nullptr and the error
    // "获取到的片段是空的：<name>" when there is none.
    static const eng::AnimationClip* GetAnimation(const eng::Animator* anim, const std::string& animName);
    // The balloon was tapped.
    void BtnClick();

    static constexpr const char* kFlyClip = "Fly";
    static constexpr int kLoopCount = 2;

    // --- set in the template ---
    eng::Ref<eng::Button> balloonBtn;
    float delayTime = 30;  // seconds hidden between flights

    // --- state ---
    eng::Ref<eng::Animator> mAnim;                     // the panel's own animator
    std::shared_ptr<BalloonPanelConfig> balloonPanelConfig;
    float FlyTime = 0;                                 // length of "Fly"; 0: no cycle runs
    int LoopCount = kLoopCount;
    eng::RoutineHandle mCoroutine;

private:
    void Hide();
};

}  // namespace GameMain::Runtime
