/*
 * Runs the balloon panel through its cycle of hiding, flying and being tapped, and checks the
 * weighted draw behind its reward on its own. The panel tests replace the Fly clip with a short
 * one through Build's extra files, so the cycle has round numbers to step to. Visibility is read
 * from the balloon button's active flag. The draw test needs no world, just a config filled by
 * hand and a seeded random generator.
 */
#include "game/rewards/BalloonPanel.h"

#include "RewardsFixture.h"
#include "framework/UIManager.h"
#include "game/rewards/BalloonPanelConfig.h"
#include "game/rewards/GetGoldPanel.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"

namespace GameMain::Runtime::test {
namespace {

// The shipped panel over a 3-second "Fly" clip that keeps the balloon on screen.
constexpr const char* kThreeSecondFly = R"({"defaultClip": "Fly", "clips": [{"name": "Fly", "length": 3, "loop": true,
    "curves": [{"path": "Mask/BG/balloonBtn", "property": "localPosition",
                "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 3, "value": [100, 100, 0]}]}]}]})";

class Balloon : public RewardsFixture {
protected:
    BalloonPanel* Open() {
        auto* panel = Qel::UIManager::Instance().OpenCanvas<BalloonPanel>();
        EXPECT_NE(panel, nullptr) << Qel::UIManager::Instance().LastError();
        return panel;
    }
    static bool Shown(BalloonPanel* p) { return p->balloonBtn->gameObject()->activeSelf(); }
};

TEST_F(Balloon, WithAThreeSecondClipTheBalloonFliesSixSecondsThenHidesThirty) {
    Build(QuickAds(), {{"Animations/BalloonPanel.json", kThreeSecondFly}});
    BalloonPanel* panel = Open();
    EXPECT_FLOAT_EQ(panel->FlyTime, 3.0f);
    // The cycle is 30 s hidden, then 6 s shown (two passes of the 3 s clip), so it changes at 30,
    // 36 and 66 s. The points sit 0.2 s to either side of each change, which leaves room for frame
    // rounding.
    const struct {
        float at;
        bool shown;
    } timeline[] = {{29.8f, false}, {30.2f, true}, {35.8f, true}, {36.2f, false}, {65.8f, false}, {66.2f, true}};
    float now = 0;
    for (const auto& point : timeline) {
        // The points are times since opening but Step takes a duration, so the difference is
        // stepped: 29.8 to 30.2 is 0.4 s, or 24 frames.
        Step(point.at - now);
        now = point.at;
        EXPECT_EQ(Shown(panel), point.shown) << "at " << point.at << " s";
    }
}

TEST_F(Balloon, ATapOffersADrawnRewardAfterAVideoAndRestartsTheCycleHidden) {
    Build(QuickAds(), {{"Animations/BalloonPanel.json", kThreeSecondFly}});
    BalloonPanel* panel = Open();
    // One second into the first flight, with about five left before the balloon would hide by
    // itself.
    Step(31.0f);
    ASSERT_TRUE(Shown(panel));
    Tap(panel->balloonBtn.Get());
    const std::vector<GetGoldPanel*> shown = eng::Scene::FindObjectsOfType<GetGoldPanel>();
    ASSERT_EQ(shown.size(), 1u);
    GetGoldPanel* gold = shown.front();
    EXPECT_TRUE(gold->isOpen);
    EXPECT_TRUE(gold->IsRV);
    EXPECT_TRUE(gold->value == 30 || gold->value == 50 || gold->value == 80 || gold->value == 120) << gold->value;
    EXPECT_FALSE(Shown(panel));
    // The tap starts a fresh 30 s wait: still hidden after 29.5 s, back after 30.5 s. The old
    // timetable would not show the balloon before 66 s, about 35 s after the tap.
    Step(29.5f);
    EXPECT_FALSE(Shown(panel));
    Step(1.0f);
    EXPECT_TRUE(Shown(panel));
}

TEST_F(Balloon, WithoutAFlyClipTheErrorIsLoggedAndNoCycleRuns) {
    Build(QuickAds(), {{"Animations/BalloonPanel.json", R"({"defaultClip": "Idle", "clips": [{"name": "Idle", "length": 1,
        "curves": []}]})"}});
    // The capture has to exist before Open, because the error is expected by the time Open
    // returns.
    eng::Log::Capture log;
    BalloonPanel* panel = Open();
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "获取到的片段是空的：Fly"));
    Step(40.0f);
    EXPECT_FALSE(Shown(panel));
}

TEST(BalloonPanelConfigDraw, SumsTheWeightsAndDrawsInProportionOrAllZeroWhenEmpty) {
    BalloonPanelConfig config;
    config.list = {{RewardType::gold, 10, 3}, {RewardType::gold, 20, 1}};
    eng::Random::InitState(5);
    int first = 0;
    // Weights 3 and 1 give the 10-gold row three draws in four. With 8000 draws the spread is
    // about 0.005, so 0.02 is wide enough for chance and still catches a wrong split.
    for (int i = 0; i < 8000; ++i) first += config.GetReward().value == 10;
    // Read after 8000 draws, so the sum must be made afresh each time; one that kept adding would
    // be 32000 here.
    EXPECT_FLOAT_EQ(config.totalWeight, 4.0f);
    EXPECT_NEAR(first / 8000.0, 0.75, 0.02);
    config.list.clear();
    EXPECT_EQ(config.GetReward().value, 0.0f);
}

}  // namespace
}  // namespace GameMain::Runtime::test
