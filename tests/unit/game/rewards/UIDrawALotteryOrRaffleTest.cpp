/*
 * Checks the prize wheel from its reward asset to the panel it hands the reward to. Opening the
 * wheel puts the rewards in slots, draws an index by weight and starts a turn of about five
 * seconds. Coins then go to the gold claim and a prop to the prop offer; closing that panel closes
 * the wheel and calls the opener's callback. Each test that opens a wheel puts its own
 * AssetDataDailConfig.json in front of the game's, which lets it fix the draw.
 */
#include "game/rewards/UIDrawALotteryOrRaffle.h"

#include <string>

#include "RewardsFixture.h"
#include "framework/UIManager.h"
#include "game/level/UIGetProp.h"
#include "game/rewards/GetGoldPanel.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/core/Scene.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace GameMain::Runtime::test {
namespace {

// A wheel asset of `n` coin rewards of value 10, 20, ... with weight `weight` each.
std::string WheelAsset(int n, float weight) {
    std::string rows;
    // For n = 3 the values are 10, 20 and 30. A comma goes before each row but the first, and
    // turning the literal into a std::string is what lets the pieces be joined with +.
    for (int i = 0; i < n; ++i)
        rows += (i ? "," : "") + std::string("{\"rewardType\": \"gold\", \"value\": ") + std::to_string(10 * (i + 1)) +
                ", \"weight\": " + std::to_string(weight) + "}";
    return "{\"list\": [" + rows + "]}";
}

class PrizeWheel : public RewardsFixture {
protected:
    UIDrawALotteryOrRaffle* Open(int spins) {
        auto* wheel = Qel::UIManager::Instance().OpenCanvas<UIDrawALotteryOrRaffle>({spins});
        EXPECT_NE(wheel, nullptr) << Qel::UIManager::Instance().LastError();
        return wheel;
    }
};

TEST_F(PrizeWheel, ASingleSpinShowsNoneLeftAtOnceAndTurnsThreeTimesBackToSlotZero) {
    // All weights zero: r is 0 and the first slot is drawn.
    Build(QuickAds(), {{"AssetDataDailConfig.json", WheelAsset(12, 0)}});
    UIDrawALotteryOrRaffle* wheel = Open(1);
    EXPECT_EQ(wheel->playCountText->text, "0/1");
    EXPECT_EQ(wheel->drawnIndex, 0);
    // The wheel ends at the angle it began with, so the end angle alone cannot show the three
    // turns. The signed change of each frame is added up instead, which works as long as one frame
    // turns less than 180 degrees; here the average is about 3.6.
    float turned = 0, last = wheel->rotateBg->localEulerAngles().z;
    // Five seconds of frames and five more, so that the turn has ended before the angle is
    // checked.
    for (int frame = 0; frame < 5 * 60 + 5; ++frame) {
        Step(1.0f / 60.0f);
        const float now = wheel->rotateBg->localEulerAngles().z;
        turned += eng::Mathf::DeltaAngle(last, now);
        last = now;
    }
    // Three full turns of 360 degrees, negative because the z angle runs downwards.
    EXPECT_NEAR(turned, -1080.0f, 0.5f);
    EXPECT_NEAR(eng::Mathf::DeltaAngle(0.0f, last), 0.0f, 0.01f);
}

TEST_F(PrizeWheel, EachSlotShowsItsRewardAndTheOrderIsDrawnAnewOnEveryOpen) {
    Build(QuickAds(), {{"AssetDataDailConfig.json", WheelAsset(12, 1)}});
    std::string first, second;
    for (std::string* order : {&first, &second}) {
        UIDrawALotteryOrRaffle* wheel = Open(1);
        for (size_t i = 0; i < 12; ++i) {
            const std::string shown = wheel->rewardListTrans[i]->Find("Text")->gameObject()->GetComponent<eng::Text>()->text;
            // Each label is checked against the reward stored at the same index, so shuffling must
            // move text and reward together.
            EXPECT_EQ(shown, "\u00D7" + std::to_string(static_cast<int>(wheel->rewardList[i].value)));
            *order += shown;
        }
        wheel->playCount = 0;
        Qel::UIManager::Instance().CloseCanvas(wheel);
        Step(0.5f);
    }
    // Twelve different values can stand in 479001600 orders, so two equal draws in a row are next
    // to impossible by chance.
    EXPECT_NE(first, second);
}

TEST_F(PrizeWheel, WeightsOneOneTwoDrawTheThirdHalfOfTheTime) {
    // The weights add up to 4 and the third row holds 2 of them, hence the expected share of one
    // half. The draw functions are static, so this test needs no Build and no wheel.
    std::vector<AssetDataDailConfigData> rows{{RewardType::gold, 1, 1}, {RewardType::gold, 2, 1}, {RewardType::gold, 3, 2}};
    // A fixed seed makes the draws the same on each run.
    eng::Random::InitState(11);
    int third = 0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) third += AssetDataDailConfig::GetRewardIndex(rows) == 2;
    // The share of 20000 draws strays by about 0.0035 as a rule, so 0.015 leaves room of roughly
    // four times that.
    EXPECT_NEAR(static_cast<double>(third) / kDraws, 0.5, 0.015);

    // Nothing to draw from: the all-zero reward, which is in no slot.
    EXPECT_EQ(AssetDataDailConfig::GetRewardIndex({}), -1);
    EXPECT_EQ(AssetDataDailConfig::GetReward({}).rewardType, RewardType::empty);
}

TEST_F(PrizeWheel, ACoinRewardGoesToTheGoldClaimWhoseCloseClosesTheWheelForItsOpener) {
    Build(QuickAds(), {{"AssetDataDailConfig.json", WheelAsset(12, 0)}});
    UIDrawALotteryOrRaffle* wheel = Open(1);
    bool openerCalled = false;
    wheel->SetOnCloseCallback([&] { openerCalled = true; });
    // The turn takes five seconds; the extra 0.1 s lets the wheel open the next panel.
    Step(5.1f);
    auto* claim = Qel::UIManager::Instance().OpenCanvas<GetGoldPanel>();
    ASSERT_TRUE(claim->isOpen);
    EXPECT_FALSE(claim->IsRV);
    EXPECT_FALSE(claim->Text_Tip->gameObject()->activeInHierarchy()) << "no video hint for a claim that shows none";
    EXPECT_FALSE(claim->RVImage->gameObject()->activeInHierarchy());
    // A claim opened by this test alone would not carry the wheel's amount, so equal values show
    // that it came from the wheel. With all weights zero, slot 0 is the one drawn.
    EXPECT_EQ(claim->value, wheel->rewardList[0].value);
    // The claim's quit button takes presses only once it has faded in, two seconds after opening.
    Step(2.1f);
    Tap(claim->QuitBtn.Get());
    Step(1.0f);
    EXPECT_FALSE(wheel->isOpen);
    EXPECT_TRUE(openerCalled);
}

TEST_F(PrizeWheel, APropRewardOpensThePropOfferAboveTheWheelWhereATapReachesIt) {
    std::string rows;
    // Written out here because WheelAsset makes gold rows only. The weights are zero again, though
    // each slot holds the same prop anyway.
    for (int i = 0; i < 12; ++i) rows += (i ? "," : "") + std::string(R"({"rewardType": "propTime", "value": 1, "weight": 0})");
    Build(QuickAds(), {{"AssetDataDailConfig.json", "{\"list\": [" + rows + "]}"}});
    UIDrawALotteryOrRaffle* wheel = Open(1);
    Step(5.1f);
    // Looked up in the scene instead of being opened through the manager, so the test cannot open
    // the offer itself by accident.
    auto* offer = eng::Scene::FindObjectOfType<UIGetProp>();
    ASSERT_TRUE(offer && offer->isOpen);
    Step(2.1f);  // its close button fades in
    Tap(offer->Btn_Close.Get());
    Step(1.0f);
    EXPECT_FALSE(offer->isOpen) << "the wheel's mask took the tap";
    EXPECT_FALSE(wheel->isOpen);
}

TEST_F(PrizeWheel, SlotsAndRewardsThatDoNotMatchLogAConfigErrorAndTheWheelLetsThePlayerOn) {
    // Three rewards cannot fill the wheel's twelve slots.
    Build(QuickAds(), {{"AssetDataDailConfig.json", WheelAsset(3, 1)}});
    eng::Log::Capture log;
    UIDrawALotteryOrRaffle* wheel = Open(1);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "配置错误"));
    // An index of -1 means that nothing was drawn, so there is no reward to hand on.
    EXPECT_EQ(wheel->drawnIndex, -1);
    bool openerCalled = false;
    wheel->SetOnCloseCallback([&] { openerCalled = true; });
    // No tap is made: the wheel has to close by itself within the second, or the player would be
    // stuck behind it.
    Step(1.0f);
    EXPECT_FALSE(Qel::UIManager::Instance().IsOpen<GetGoldPanel>());
    EXPECT_FALSE(wheel->isOpen);
    EXPECT_TRUE(openerCalled);
}

}  // namespace
}  // namespace GameMain::Runtime::test
