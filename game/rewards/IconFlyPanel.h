#pragma once
// The coin flight: coin pictures burst from where coins were won, hop once and dive to the
// coin counter; the caller's callback runs once, when the last coin has landed, and the caller
// pays then. A finished fly panel closes itself, so its instance is free for the next flight.
//
//     auto* fly = UIManager::Instance().PopupOpenCanvas<IconFlyPanel>({}, nullptr);
//     fly->StartRoutine(fly->BounceMoneyIenum(fly->gold.Get(), 15, from, to, pay, 0.5f));
//
// Timing with flySpeed s (0.5 in the game): launches 0.01..0.05 s apart; each coin hops along a
// Catmull-Rom path for flySpeed s but dives after 0.45 s, for flySpeed s (flySpeed + 0.2 below
// 0.3) with in-back easing. So a coin lands 0.45 + dive s after its launch.
#include <deque>
#include <functional>

#include "framework/UIBase.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace eng {
class SceneObject;
}

namespace GameMain::Runtime {

enum class FlyType { gold = 0 };

class IconFlyPanel : public Qel::UIBase {
public:
    static void Reflect(eng::Reflector& r);
    // Drops the coins of a flight cut off by closing the panel.
    void OnDisable() override;
    void OnDestroy() override;

    // --- flights ---
    // Launches `num` copies of `InstanGo` from `startPos` towards `endPos` (world positions; the
    // panel's z replaces theirs). Ends after the last launch; `callback` runs at the last landing.
    // With num 0 nothing flies and callback never runs.
    eng::Routine BounceMoneyIenum(eng::SceneObject* InstanGo, int num, eng::Vec3 startPos, eng::Vec3 endPos,
                                  std::function<void()> callback, float flySpeed);
    // The dive of one coin, 0.45 s after its launch.
    eng::Routine BounceMoneyIenum2(eng::Ref<eng::SceneObject> flyClone, eng::Vec3 endPos,
                                   std::function<void()> callback, float flySpeed);
    // BounceMoneyIenum with the panel's own coin; `ft` and `sp` are not used.
    void BounceReward(FlyType ft, int num, eng::Vec3 startPos, eng::Vec3 endPos, std::function<void()> callback,
                      float sp, float flySpeed);

    // Seconds a coin dives at `flySpeed`.
    static float DiveSeconds(float flySpeed) { return flySpeed < 0.3f ? flySpeed + 0.2f : flySpeed; }
    static constexpr float kHopSeconds = 0.45f;  // the hop is cut off here
    static constexpr const char* kFlySound = "飞";

    // --- set in the template ---
    eng::Ref<eng::SceneObject> gold;  // the coin copied for each flying coin; kept inactive

    // --- state ---
    std::deque<eng::Ref<eng::SceneObject>> q_go;  // coins in flight, oldest first
    int launching = 0;                            // launch routines still running

private:
    void LaunchOne(eng::SceneObject& InstanGo, eng::Vec3 startPos, eng::Vec3 endPos, std::function<void()> callback,
                   float flySpeed);
    void Landed(std::function<void()> callback);
};

}  // namespace GameMain::Runtime
