/*
 * Drives the panel shown after a level through button taps, ad closings and stepped time, and
 * checks where the player ends up: the gold, the wheel being open, and the "next" or "reset"
 * entries in road. Each test calls Build first, then Open, and then taps and steps until the coins
 * have landed. Gold, the selected level and the win flag are static state that outlives a panel,
 * so the looping tests zero the gold and close the wheel before they open the panel again.
 */
#include "game/rewards/UICloseAnAccount.h"

#include "RewardsFixture.h"
#include "framework/UIManager.h"
#include "game/data/ValueData.h"
#include "game/flow/GameMain.h"
#include "game/rewards/UIDrawALotteryOrRaffle.h"
#include "platform/core/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace GameMain::Runtime::test {
namespace {

constexpr float kBase = 50;  // HaploidReward of the shipped asset

class ResultPanel : public RewardsFixture {
protected:
    // The level and the win flag go in before OpenCanvas, so they are already in place for
    // whatever the panel reads while it opens.
    UICloseAnAccount* Open(bool won, int level) {
        ValueData::SetCurrentSelectedLevel(level);
        GameMain::IsGameWin = won;
        UICloseAnAccount* panel = Qel::UIManager::Instance().OpenCanvas<UICloseAnAccount>();
        EXPECT_NE(panel, nullptr) << Qel::UIManager::Instance().LastError();
        Step(3.1f);  // the shown button has faded in
        return panel;
    }
    bool WheelOpen() { return Qel::UIManager::Instance().IsOpen<UIDrawALotteryOrRaffle>(); }
    static bool Usable(const eng::Ref<eng::Button>& b) { return b && b->interactable; }
    // A random state whose next multiplier draw gives `multiple`.
    static uint32_t SeedFor(int multiple) {
        // Tries seeds 1, 2, 3 and so on until the first draw gives the wanted multiple. The check
        // uses that draw up, so the caller has to seed again with the result. The loop has no end
        // for a multiple that is never drawn.
        for (uint32_t seed = 1;; ++seed) {
            eng::Random::InitState(seed);
            if (UICloseAnAccount::CaculateMultiple() == multiple) return seed;
        }
    }
};

TEST_F(ResultPanel, NextOnLevelsOneAndTwoPaysTheBaseRewardAfterTheFlightWithNoAdAndOpensTheWheel) {
    Build();
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        // Without this the second pass would end at 100 instead of kBase.
        ValueData::SetGold(0);
        UICloseAnAccount* panel = Open(true, level);
        EXPECT_TRUE(panel->GO_Win->activeSelf());
        EXPECT_FALSE(panel->GO_Fail->activeSelf());
        EXPECT_FALSE(panel->Btn_Reset->gameObject()->activeSelf());
        Tap(panel->Btn_NextLevel.Get());
        EXPECT_FALSE(sdk_->IsShowing());
        EXPECT_FALSE(Usable(panel->Btn_NextLevel));
        EXPECT_EQ(ValueData::gold(), 0) << "paid before the coins landed";
        Step(2.0f);
        EXPECT_FALSE(sdk_->IsShowing());
        EXPECT_EQ(ValueData::gold(), kBase);
        EXPECT_TRUE(WheelOpen());
        EXPECT_FALSE(panel->isOpen);
        // OpenCanvas serves here to get the pointer to the wheel that WheelOpen has just reported;
        // the long step after the close lets everything it starts finish before the next pass.
        Qel::UIManager::Instance().CloseCanvas(Qel::UIManager::Instance().OpenCanvas<UIDrawALotteryOrRaffle>());
        Step(6.0f);
    }
}

TEST_F(ResultPanel, NextFromLevelThreeWithNoInterstitialGoesOnWithoutOneAndPaysTheBaseReward) {
    Build(QuickAds(0.0f));
    UICloseAnAccount* panel = Open(true, 3);
    Tap(panel->Btn_NextLevel.Get());
    EXPECT_FALSE(sdk_->IsShowing());
    Step(2.0f);
    EXPECT_FALSE(panel->isOpen) << "with no fill the player would never get past level 3";
    EXPECT_EQ(ValueData::gold(), kBase);
    EXPECT_TRUE(WheelOpen());
}

TEST_F(ResultPanel, AnInterstitialThatFailsToShowLetsThePlayerOnToo) {
    eng::AdsSettings failing = QuickAds();
    // A rate of 1 makes showing the ad fail, which is a different path from having no ad to show.
    failing.showFailureRate = 1.0f;
    Build(failing);
    UICloseAnAccount* panel = Open(true, 4);
    Tap(panel->Btn_NextLevel.Get());
    Step(2.0f);
    EXPECT_FALSE(panel->isOpen);
    EXPECT_EQ(ValueData::gold(), kBase);
    EXPECT_TRUE(WheelOpen());
}

TEST_F(ResultPanel, NextFromLevelThreeGoesOnOnlyAfterTheInterstitialHasClosed) {
    Build();
    UICloseAnAccount* panel = Open(true, 3);
    Tap(panel->Btn_NextLevel.Get());
    EXPECT_TRUE(sdk_->IsShowing());
    WatchAd();
    // The ad has closed but the coins are still in flight, so nothing is paid until the next step.
    EXPECT_EQ(ValueData::gold(), 0);
    Step(1.5f);
    EXPECT_EQ(ValueData::gold(), kBase);
    EXPECT_TRUE(WheelOpen());
}

TEST_F(ResultPanel, AVideoOnAWonLevelStopsTheStripOnTheDrawnCellAndPaysThatMultipleOfTheBase) {
    Build();
    // Each higher multiple stops the strip 127.5 units further left: -1985.3, -2112.8, -2240.3.
    const struct {
        int multiple;
        float stopX;
    } cases[] = {{2, -1985.3f}, {3, -2112.8f}, {4, -2240.3f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.multiple);
        ValueData::SetGold(0);
        UICloseAnAccount* panel = Open(true, 1);
        // Seeded after Open, so draws made while the panel opens cannot shift the one the
        // multiplier takes. The outer InitState rewinds the generator past the draw that SeedFor
        // used up.
        eng::Random::InitState(SeedFor(c.multiple));
        Tap(panel->Btn_More.Get());
        WatchAd();
        // The multiple is already fixed when the ad closes; the strip then needs about six seconds
        // to roll to the matching cell.
        EXPECT_EQ(panel->RewardMultiple, c.multiple);
        EXPECT_FALSE(panel->IsGroupStop);
        EXPECT_FALSE(Usable(panel->Btn_NextLevel)) << "Next must not pay again while the strip rolls";
        Step(6.1f);
        EXPECT_TRUE(panel->IsGroupStop);
        EXPECT_NEAR(panel->RollingGroup->transform().localPosition().x, c.stopX, 0.05f);
        EXPECT_EQ(panel->Text_RewardNum[0]->text, "+50");
        Step(1.5f);
        // For a multiple of 3 this is 50 * 3 = 150, while the label above keeps showing the base
        // reward.
        EXPECT_EQ(ValueData::gold(), kBase * static_cast<float>(c.multiple));
        EXPECT_TRUE(WheelOpen());
        EXPECT_EQ(panel->Text_RewardNum[0]->text, "+50");
        Qel::UIManager::Instance().CloseCanvas(Qel::UIManager::Instance().OpenCanvas<UIDrawALotteryOrRaffle>());
        Step(6.0f);
    }
}

TEST_F(ResultPanel, AVideoOnALostLevelPaysTheBaseRewardAndRestartsTheLevelOnce) {
    Build();
    UICloseAnAccount* panel = Open(false, 4);
    EXPECT_TRUE(panel->GO_Fail->activeSelf());
    EXPECT_FALSE(panel->Btn_NextLevel->gameObject()->activeSelf());
    Tap(panel->Btn_More.Get());
    WatchAd();
    Step(2.0f);
    EXPECT_EQ(ValueData::gold(), kBase);
    // Comparing the whole list also catches a second restart, which would give two "reset"
    // entries.
    EXPECT_EQ(road, std::vector<std::string>{"reset"});
    EXPECT_FALSE(panel->isOpen);
}

TEST_F(ResultPanel, RetryBelowLevelThreeIsImmediateAndFromThreeComesAfterAnInterstitialIfOneCanShow) {
    Build();
    UICloseAnAccount* panel = Open(false, 2);
    Tap(panel->Btn_Reset.Get());
    EXPECT_EQ(road, std::vector<std::string>{"reset"});
    Step(0.5f);

    // Drops the first retry's entry, so the checks below see just what the level 3 retry adds.
    road.clear();
    panel = Open(false, 3);
    Tap(panel->Btn_Reset.Get());
    EXPECT_TRUE(sdk_->IsShowing());
    EXPECT_TRUE(road.empty()) << "the retry waits for the interstitial";
    WatchAd();
    Step(0.5f);
    EXPECT_EQ(road, std::vector<std::string>{"reset"});
    EXPECT_EQ(ValueData::gold(), 0);
}

TEST_F(ResultPanel, RetryFromLevelThreeWithNoInterstitialGoesOnWithoutOne) {
    Build(QuickAds(0.0f));
    UICloseAnAccount* panel = Open(false, 3);
    Tap(panel->Btn_Reset.Get());
    Step(1.0f);
    EXPECT_EQ(road, std::vector<std::string>{"reset"});
    EXPECT_FALSE(panel->isOpen);
    EXPECT_EQ(ValueData::gold(), 0);
}

TEST_F(ResultPanel, TheNextLevelStartsWhenTheWheelClosesWithNoDailyTaskReady) {
    Build();
    UICloseAnAccount* panel = Open(true, 1);
    Tap(panel->Btn_NextLevel.Get());
    Step(1.5f);
    ASSERT_TRUE(WheelOpen());
    // The wheel is open but no level has started yet: that waits for the wheel to close.
    EXPECT_TRUE(road.empty());
    Qel::UIManager::Instance().CloseCanvas(Qel::UIManager::Instance().OpenCanvas<UIDrawALotteryOrRaffle>());
    Step(0.5f);
    EXPECT_EQ(road, std::vector<std::string>{"next"});
}

TEST_F(ResultPanel, WhenTheAdServiceNeverAnswersThePlayerStillGetsOnAfterAShortWait) {
    eng::AdsSettings silent = QuickAds();
    // The service reports neither success nor failure, so no ad callback can free the buttons and
    // the panel has to rely on its own wait.
    silent.neverInitialize = true;
    Build(silent);
    UICloseAnAccount* panel = Open(true, 3);
    Tap(panel->Btn_More.Get());
    Step(1.0f);
    EXPECT_FALSE(Usable(panel->Btn_More));
    // Together with the second already stepped, this ends one second past the wait.
    Step(UICloseAnAccount::kNoAnswerSeconds);
    EXPECT_TRUE(Usable(panel->Btn_More)) << "a video request that got no answer gives the buttons back";
    EXPECT_EQ(ValueData::gold(), 0);

    Tap(panel->Btn_NextLevel.Get());
    // The extra 1.5 s covers the coin flight, which starts only once the wait is over.
    Step(UICloseAnAccount::kNoAnswerSeconds + 1.5f);
    EXPECT_EQ(ValueData::gold(), kBase) << "Next goes on without the interstitial";
    EXPECT_TRUE(WheelOpen());
}

TEST_F(ResultPanel, EveryOpeningCountsOneGamePlayed) {
    Build();
    // Counts from the present value, so games counted earlier do not matter. One loss and one win
    // follow, and both must add one.
    const int before = ValueData::CurrentGameCount();
    UICloseAnAccount* panel = Open(false, 1);
    Tap(panel->Btn_Reset.Get());
    Step(0.5f);
    Open(true, 1);
    EXPECT_EQ(ValueData::CurrentGameCount(), before + 2);
}

}  // namespace
}  // namespace GameMain::Runtime::test
