#pragma once
// The prize wheel. Opened with a number of spins (an int), it lays the rewards of
// "AssetDataDailConfig" out on its twelve slots in a fresh random order and spins at once: one
// reward drawn by weight, the disc turned three times and on until the drawn slot stands under
// the pointer, then the reward handed on (coins to the gold claim panel, props to the prop
// offer). When that panel closes the wheel is told to close: it spins again while spins are
// left and closes (running its opener's close callback) after the last.
#include <memory>
#include <string>
#include <vector>

#include "framework/UIBase.h"
#include "game/rewards/AssetDataDailConfig.h"
#include "platform/core/Ref.h"
#include "platform/core/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/tween/TweenHandle.h"

namespace eng {
class Text;
}

namespace GameMain::Runtime {

class UIDrawALotteryOrRaffle : public Qel::UIBase {
public:
    static void Reflect(eng::Reflector& r);
    // A wheel closed mid-spin pays nothing.
    void OnDisable() override;
    void OnDestroy() override;
    // First open: the base set-up, the configuration, pausing registration.
    void Init() override;
    // Each open: spins counted, rewards shuffled onto the slots, the first spin.
    void OnOpen(const Qel::UIArgs& obj) override;
    using Qel::UIBase::OnOpen;

    // One spin: a spin used, a reward drawn, the disc turned to it over 5 s, then the pay-out.
    void RotateDial();
    // Closing with spins left starts the next spin instead and drops `callback`.
    void CloseAnim(std::function<void()> callback) override;

    // The disc's final angle about z for slot `index` (-1 for no slot): three turns and 30 degrees a slot.
    static float DialAngle(int index) { return -(1080.0f + 30.0f * static_cast<float>(index)); }
    static constexpr float kSpinSeconds = 5.0f;

    // --- state ---
    std::shared_ptr<AssetDataDailConfig> assetDataDailConfig;
    std::vector<AssetDataDailConfigData> rewardList;  // this opening's rewards, slot by slot
    int playTotalCount = 0;
    int playCount = 0;
    int drawnIndex = -1;  // slot of the last draw, -1 for the all-zero fallback

    // --- set in the template ---
    std::vector<eng::Ref<eng::Transform>> rewardListTrans;  // slots in wheel order; children "Icon", "Text"
    eng::Ref<eng::Text> playCountText;
    eng::AssetRef<eng::Sprite> Sprite_Gold, Sprite_PropTime, Sprite_PropRepeal, Sprite_PropExplode;  // slot icons
    eng::Ref<eng::Transform> rotateBg;  // the disc

private:
    void ShowCount();
    void LayOut();
    void PayOut(const AssetDataDailConfigData& reward);
    // A wheel that has nothing to pay (slots and rewards do not match, or the draw found no
    // slot) closes with no spins left, so the road after it goes on.
    void CloseWithoutReward();
    std::shared_ptr<eng::Sprite> SpriteOf(RewardType kind) const;
    eng::TweenHandle spin_;
};

}  // namespace GameMain::Runtime
