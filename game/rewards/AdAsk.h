#pragma once
// Asking the ad service for an ad so that no press is left without an answer. The service drops a
// request without a word while it has not started (AdmonManager): the asker's `noAnswer` then
// runs kNoAnswerSeconds later, unless an answer came first. A press for a reward (a video, or a
// claim that waits on an interstitial) with no ad to show also tells the player so at once, with
// the tip "No video right now, try again later".
#include <functional>

namespace GameMain::Runtime {

class AdAsk {
public:
    using Action = std::function<void()>;
    // What the ad stands in front of: the game going on (no tip), or a reward.
    enum class For { GoingOn, Reward };

    // AdmonManager::ShowIntersitial with `closed` and `failed` (either may be empty). False when
    // no ad could be had for the press (the tip went up for a reward).
    static bool Interstitial(For purpose, Action closed, Action failed, Action noAnswer = nullptr);
    // AdmonManager::ShowRVAd likewise, with its interstitial stand-in; always for a reward.
    static bool Video(Action closed, Action failed, Action noAnswer = nullptr);

    static constexpr float kNoAnswerSeconds = 3.0f;
    static constexpr int kNoVideoTipCode = 30901;
};

}  // namespace GameMain::Runtime
