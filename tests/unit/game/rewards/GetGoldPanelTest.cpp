/*
 * Drives the gold claim popup through its buttons in a stepped world and reads back the gold
 * total, the open state and the quit button's alpha. A claim runs in one direction: a tap on
 * getBtn brings up an ad, its end sets Getsucceed and starts the coins, and the landing pays and
 * closes. The quit button has its own clock, counted from opening, so the tests step past two
 * seconds before they expect it to work.
 */
#include "game/rewards/GetGoldPanel.h"

#include "RewardsFixture.h"
#include "framework/UIManager.h"
#include "game/data/ValueData.h"
#include "game/rewards/IconFlyPanel.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/TipsShown.h"

namespace GameMain::Runtime::test {
namespace {

class GoldClaim : public RewardsFixture {
protected:
    // SetRV runs after the popup has opened, so the panel must take the video setting on while it
    // is already showing. A failed open records a test failure but still returns null.
    GetGoldPanel* OpenPopup(float amount, bool rv) {
        GetGoldPanel* panel = Qel::UIManager::Instance().PopupOpenCanvas<GetGoldPanel>(amount, nullptr);
        EXPECT_NE(panel, nullptr) << Qel::UIManager::Instance().LastError();
        if (panel) panel->SetRV(rv);
        return panel;
    }
    // Static because the close event gets a plain function without a fixture instance. The count
    // therefore outlives a test and is zeroed before the handler is added.
    static inline int closes = 0;
    static void CountClose(Qel::UIBase* ui) {
        if (dynamic_cast<GetGoldPanel*>(ui)) ++closes;
    }
};

TEST_F(GoldClaim, TheQuitButtonIsInvisibleForASecondOpaqueAtTwoAndReopeningRestartsTheFade) {
    Build();
    GetGoldPanel* panel = OpenPopup(50, false);
    EXPECT_EQ(panel->valueText->text, "+50");
    // 0.95 s falls just short of the one second of full transparency; the next 0.55 s brings the
    // clock to 1.5 s, about halfway through the fade.
    Step(0.95f);
    EXPECT_EQ(panel->QuitBtnCanvas->alpha, 0.0f);
    Step(0.55f);
    EXPECT_GT(panel->QuitBtnCanvas->alpha, 0.2f);
    EXPECT_LT(panel->QuitBtnCanvas->alpha, 0.8f);

    // Closed mid-fade and opened again: the same copy starts over from transparent.
    Qel::UIManager::Instance().CloseCanvas(panel);
    GetGoldPanel* again = OpenPopup(12.5f, false);
    EXPECT_EQ(again, panel);
    EXPECT_EQ(again->valueText->text, "+12.5");
    EXPECT_EQ(again->QuitBtnCanvas->alpha, 0.0f);
    Step(0.95f);
    EXPECT_EQ(again->QuitBtnCanvas->alpha, 0.0f);
    Step(1.1f);
    EXPECT_EQ(again->QuitBtnCanvas->alpha, 1.0f);
}

TEST_F(GoldClaim, CoinsArePaidOnceWhenTheLastOfFifteenLandsAndAQuitMeanwhileChangesNothing) {
    Build();
    closes = 0;
    Qel::UIManager::CloseUIArges.Add(&GoldClaim::CountClose);
    ValueData::SetGold(10);
    GetGoldPanel* panel = OpenPopup(40, true);
    // At 2.1 s the fade is over, so the later quit tap fails to close the panel because of the
    // claim in progress and not because of the fade.
    Step(2.1f);
    Tap(panel->getBtn.Get());
    EXPECT_FALSE(panel->getBtn->interactable);
    WatchAd();
    EXPECT_TRUE(panel->Getsucceed);
    EXPECT_EQ(ValueData::gold(), 10) << "paid when the ad closed, before the coins flew";

    Step(0.5f);  // every coin is in the air
    Tap(panel->QuitBtn.Get());
    EXPECT_TRUE(panel->isOpen);
    EXPECT_EQ(ValueData::gold(), 10);
    // The landing adds the popup's 40 to the 10 set above, giving 50, and closes the panel once.
    Step(1.5f);
    EXPECT_EQ(ValueData::gold(), 50);
    EXPECT_FALSE(panel->isOpen);
    EXPECT_TRUE(panel->Getsucceed);
    EXPECT_EQ(closes, 1);
}

TEST_F(GoldClaim, WithNoAdATipSaysSoTheClaimStaysUsableAndQuitLeavesWithoutCoins) {
    // A fill rate of 0 leaves the SDK without an ad to show, for a video and an interstitial
    // alike.
    Build(QuickAds(0.0f));
    for (bool rv : {true, false}) {
        SCOPED_TRACE(rv ? "after a video" : "after an interstitial");
        GetGoldPanel* panel = OpenPopup(30, rv);
        bool callbackRan = false;
        panel->SetOnCloseCallback([&] { callbackRan = true; });
        Step(2.1f);
        Tap(panel->getBtn.Get());
        EXPECT_EQ(heap_test::TipsShown().size(), 1u);
        EXPECT_TRUE(panel->getBtn->interactable) << "try again later, without leaving";
        Step(3.5f);  // the tip is gone
        EXPECT_FALSE(panel->Getsucceed);
        Tap(panel->QuitBtn.Get());
        Step(0.1f);
        EXPECT_FALSE(panel->isOpen);
        EXPECT_TRUE(callbackRan);
        EXPECT_EQ(ValueData::gold(), 0);
    }
}

TEST_F(GoldClaim, TheVideoBadgeAndHintShowOnlyForAClaimAfterAVideo) {
    Build();
    // The last false checks that a panel shown with the badge hides it again on a later open.
    for (bool rv : {false, true, false}) {
        SCOPED_TRACE(rv);
        GetGoldPanel* panel = OpenPopup(20, rv);
        EXPECT_EQ(panel->RVImage->gameObject()->activeSelf(), rv);
        EXPECT_EQ(panel->Text_Tip->gameObject()->activeSelf(), rv);
        Qel::UIManager::Instance().CloseCanvas(panel);
        Step(0.1f);
    }
}

TEST_F(GoldClaim, TheQuitButtonTakesNoPressBeforeItHasFadedIn) {
    Build();
    GetGoldPanel* panel = OpenPopup(25, true);
    // The three taps come at about 0.3 s, 1.6 s and 2.2 s after opening: while transparent, while
    // half faded in, and when opaque. Only the last may close the panel.
    Step(0.3f);
    Tap(panel->QuitBtn.Get());
    Step(1.3f);
    Tap(panel->QuitBtn.Get());
    EXPECT_TRUE(panel->isOpen);
    Step(0.5f);
    Tap(panel->QuitBtn.Get());
    Step(0.1f);
    EXPECT_FALSE(panel->isOpen);
}

}  // namespace
}  // namespace GameMain::Runtime::test
