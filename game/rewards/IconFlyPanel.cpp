/*
 * Flies a batch of coin copies and reports once they are down. BounceMoneyIenum spaces out the
 * launches, LaunchOne makes a copy and starts its hop, BounceMoneyIenum2 replaces the hop with the
 * dive, and Landed removes the coin. All flights on one instance share q_go and launching, and
 * only the landing that empties the queue runs its callback.
 */
#include "game/rewards/IconFlyPanel.h"

#include <array>

#include "framework/AudioManager.h"
#include "framework/MonoExtension.h"
#include "framework/UIManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tween.h"

namespace GameMain::Runtime {

HEAP_COMPONENT(IconFlyPanel);

void IconFlyPanel::Reflect(eng::Reflector& r) {
    Qel::UIBase::Reflect(r);
    r.Ref("gold", &IconFlyPanel::gold);
}

void IconFlyPanel::OnDisable() {
    // Deactivation stopped the routines: a cut-off flight leaves nothing behind for the next one.
    launching = 0;
    for (eng::Ref<eng::SceneObject>& coin : q_go)
        if (eng::SceneObject* left = coin.Get()) eng::SceneObject::Destroy(left);
    q_go.clear();
}

void IconFlyPanel::OnDestroy() {
    // Only the references are dropped here; LaunchOne made the copies children of this panel.
    q_go.clear();
    Qel::UIBase::OnDestroy();
}

eng::Routine IconFlyPanel::BounceMoneyIenum(eng::SceneObject* InstanGo, int num, eng::Vec3 startPos,
                                            eng::Vec3 endPos, std::function<void()> callback, float flySpeed) {
    if (!InstanGo) co_return;
    // The raw pointer is turned into a reference before the first wait, since the template may be
    // destroyed between two launches. The loop then breaks and still reaches the decrement below.
    eng::Ref<eng::SceneObject> coin = InstanGo;
    ++launching;
    for (int i = 0; i < num; ++i) {
        co_await eng::WaitForSeconds{eng::Random::Range(0.01f, 0.05f)};
        if (!coin) break;
        // Each coin carries its own copy of the callback, because any of them could be the one
        // that empties the queue.
        LaunchOne(*coin.Get(), startPos, endPos, callback, flySpeed);
    }
    --launching;
}

void IconFlyPanel::LaunchOne(eng::SceneObject& InstanGo, eng::Vec3 startPos, eng::Vec3 endPos,
                             std::function<void()> callback, float flySpeed) {
    eng::SceneObject* copy = eng::Instantiate(InstanGo, &transform());
    q_go.push_back(copy->ref());
    const float z = transform().position().z;
    startPos.z = z;
    endPos.z = z;
    copy->transform().SetPosition(startPos);
    copy->SetActive(true);

    // The hop is in local coordinates and goes to a random side: with d = 100 the coin passes
    // (100, 200) and heads for (200, 0).
    const int d = eng::Random::Range(-150, 150);
    const std::array<eng::Vec3, 2> hop{eng::Vec3{static_cast<float>(d), 200.0f, z},
                                       eng::Vec3{static_cast<float>(2 * d), 0.0f, z}};
    StartRoutine(BounceMoneyIenum2(copy->ref(), endPos, std::move(callback), flySpeed));
    // The lambda captures nothing, so the delayed sound does not depend on this panel or the coin
    // still being there.
    Qel::MonoExtension::Instance()->Delay(kHopSeconds, [] { Qel::AudioManager::Instance()->PlaySoundNormal(kFlySound); });
    eng::Tween::LocalPath(copy->transform(), hop, flySpeed, 10).SetEase(eng::Ease::Linear);
}

eng::Routine IconFlyPanel::BounceMoneyIenum2(eng::Ref<eng::SceneObject> flyClone, eng::Vec3 endPos,
                                             std::function<void()> callback, float flySpeed) {
    co_await eng::WaitForSeconds{kHopSeconds};
    eng::SceneObject* coin = flyClone.Get();
    if (!coin) co_return;
    // At flySpeed 0.5 the hop still has 0.05 s to run; left alive, it would move the coin at the
    // same time as the dive.
    eng::Tween::KillTarget(*coin);
    const eng::Vec3 target{endPos.x, endPos.y, transform().position().z};
    eng::Ref<IconFlyPanel> self = ref<IconFlyPanel>();
    eng::Tween::Move(coin->transform(), target, DiveSeconds(flySpeed))
        .SetEase(eng::Ease::InBack)
        .OnComplete([self, callback = std::move(callback)] {
            if (IconFlyPanel* panel = self.Get()) panel->Landed(callback);
        });
}

void IconFlyPanel::Landed(std::function<void()> callback) {
    // Coins land in launch order, so the oldest is the one that arrived.
    if (!q_go.empty()) {
        if (eng::SceneObject* landed = q_go.front().Get()) eng::SceneObject::Destroy(landed);
        q_go.pop_front();
    }
    // With three coins the first two landings stop here and the third goes on. At flySpeed 0.5 a
    // coin lands 0.95 s after its launch, while 15 launches are at most 14 x 0.05 = 0.7 s apart
    // from first to last, so by these times the queue does not run empty between launches.
    if (!q_go.empty()) return;
    // A popup copy with nothing left to fly or launch closes, so the next popup flight reuses it
    // instead of making another copy; closed first, so a callback that starts a flight finds it.
    if (launching == 0 && isPopup && isOpen) Qel::UIManager::Instance().CloseCanvas(this);
    // The callback is a by-value parameter, so it outlives the coin and the tween that held it.
    if (callback) callback();
}

void IconFlyPanel::BounceReward(FlyType, int num, eng::Vec3 startPos, eng::Vec3 endPos, std::function<void()> callback,
                                float, float flySpeed) {
    StartRoutine(BounceMoneyIenum(gold.Get(), num, startPos, endPos, std::move(callback), flySpeed));
}

}  // namespace GameMain::Runtime
