/*
 * Times the coin flight of the fly panel and checks when its callback runs. Each test opens the
 * panel as a popup, starts BounceMoneyIenum as a routine and steps the world. The panel's q_go
 * holds the coins in the air, so it tells launch from landing. When the last coin lands the
 * callback runs once and the panel closes itself, ready to be handed out again.
 */
#include "game/rewards/IconFlyPanel.h"

#include "RewardsFixture.h"
#include "framework/UIManager.h"
#include "platform/core/SceneObject.h"

namespace GameMain::Runtime::test {
namespace {

class CoinFlight : public RewardsFixture {
protected:
    IconFlyPanel* OpenFly() {
        IconFlyPanel* fly = Qel::UIManager::Instance().PopupOpenCanvas<IconFlyPanel>({}, nullptr);
        EXPECT_NE(fly, nullptr) << Qel::UIManager::Instance().LastError();
        return fly;
    }
    static constexpr float kFrame = 1.0f / 60.0f;
};

TEST_F(CoinFlight, ACoinLandsAHopAndADiveAfterItsLaunch) {
    Build();
    const struct {
        float flySpeed, lands;
    } cases[] = {{0.5f, 0.95f}, {0.3f, 0.75f}, {0.2f, 0.85f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flySpeed);
        IconFlyPanel* fly = OpenFly();
        float t = 0, launched = -1, landed = -1;
        fly->StartRoutine(fly->BounceMoneyIenum(fly->gold.Get(), 1, eng::Vec3{0}, eng::Vec3{3, 4, 0}, [&] { landed = t; },
                                                c.flySpeed));
        // The 3 s limit turns a callback that never comes into a failed check (landed stays -1)
        // instead of an endless loop.
        while (landed < 0 && t < 3) {
            world_->Step(kFrame);
            t += kFrame;
            // Time counts from the first coin seen in q_go, not from StartRoutine, so a delay
            // before the launch does not matter.
            if (launched < 0 && !fly->q_go.empty()) launched = t;
        }
        // The callback notes t before the frame is added and the launch after it, so the two can
        // be a frame apart; 2.5 frames cover that and the rounding to whole frames.
        EXPECT_NEAR(landed - launched, c.lands, 2.5f * kFrame);
    }
}

TEST_F(CoinFlight, FifteenCoinsCallBackOnceAtTheLastLandingAndTheFreedPanelServesTheNextFlight) {
    Build();
    IconFlyPanel* fly = OpenFly();
    int calls = 0;
    fly->StartRoutine(fly->BounceMoneyIenum(fly->gold.Get(), 15, eng::Vec3{-1, -1, 0}, eng::Vec3{2, 5, 0},
                                            [&] { ++calls; }, 0.5f));
    Step(0.2f);
    EXPECT_GT(fly->q_go.size(), 0u);
    float t = 0;
    while (calls == 0 && t < 3) {
        Step(kFrame);
        t += kFrame;
        // Checked again after the step, because the frame that runs the callback also empties
        // q_go.
        if (calls == 0) {
            EXPECT_FALSE(fly->q_go.empty()) << "the callback waits for the last coin";
        }
    }
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(fly->q_go.empty());
    EXPECT_FALSE(fly->isOpen) << "a finished popup flight frees its panel";
    Step(1.0f);
    EXPECT_EQ(calls, 1);
    // Getting the same pointer shows that the closed panel is reused and no second one is built.
    EXPECT_EQ(OpenFly(), fly);
}

TEST_F(CoinFlight, NoCoinsMeanNoCallback) {
    Build();
    IconFlyPanel* fly = OpenFly();
    bool called = false;
    fly->StartRoutine(fly->BounceMoneyIenum(fly->gold.Get(), 0, eng::Vec3{0}, eng::Vec3{1, 1, 0}, [&] { called = true; }, 0.5f));
    Step(2.0f);
    EXPECT_FALSE(called);
    EXPECT_TRUE(fly->q_go.empty());
}

}  // namespace
}  // namespace GameMain::Runtime::test
