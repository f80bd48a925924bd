/*
 * Checks the popup that offers one prop for 2000 coins or for watching a video. Each test opens it
 * through the UI manager, picks the kind of prop, steps the clock until the wanted button takes
 * presses, and compares coins and stock in ValueData. The buy and close buttons fade in late and
 * are ready by 2.1 s, while the video button can be used much earlier. Coins have to be set before
 * opening where the look of the buy button matters.
 */
#include "game/level/UIGetProp.h"

#include <functional>

#include "game/board/RewardType.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "tests/unit/game/screens/MenuPanelsFixture.h"

namespace GameMain::Runtime::Testing {
namespace {

// Opening takes two calls, one for the popup and one for the kind of prop, and the helper keeps
// them in order. The kind is passed as a pointer to a member function, so one helper serves the
// three offers.
class PropOffer : public MenuPanelsFixture {
protected:
    // Opens the offer the way the level screen does: a popup with no argument, then the kind.
    UIGetProp* Open(void (UIGetProp::*offer)(int)) {
        UIGetProp* popup = Qel::UIManager::Instance().PopupOpenCanvas<UIGetProp>(Qel::UIArg{}, nullptr);
        EXPECT_NE(popup, nullptr) << Qel::UIManager::Instance().LastError();
        // The check above does not stop the helper, so a failed opening skips this call and
        // returns null for the test to assert on.
        if (popup) (popup->*offer)(1);
        return popup;
    }
    static std::string GoldPicture(UIGetProp* popup) {
        return popup->Btn_Gold->GetComponent<eng::Image>()->sprite.path;
    }
};

// Tests both sides of the price: 2000 coins buy one prop and leave 0, while 1999 show the grey
// button and a press changes nothing.
TEST_F(PropOffer, TheBuyButtonLightsAndBuysFromExactlyThePrice) {
    struct Case {
        float coins;
        const char* picture;
        float coinsAfter;
        int propsAfter;
    };
    for (const Case& c : {Case{2000, "UI/Buttons/btn_yellow", 0, 1}, Case{1999, "UI/Buttons/btn_grey", 1999, 0}}) {
        SCOPED_TRACE(c.coins);
        ValueData::SetGold(c.coins);
        ValueData::SetPropTime(0);
        UIGetProp* popup = Open(&UIGetProp::OpenTime);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(GoldPicture(popup), c.picture);
        Step(2.1f);
        Press(popup->Btn_Gold);
        Step(0.1f);
        EXPECT_EQ(ValueData::gold(), c.coinsAfter);
        EXPECT_EQ(ValueData::propTime(), c.propsAfter);
        EXPECT_EQ(popup->isOpen, c.propsAfter == 0);  // a purchase closes the offer
        // Only the refused purchase leaves the popup open, so it is closed by hand here.
        if (popup->isOpen) Qel::UIManager::Instance().CloseCanvas(popup);
    }
}

// With 5000 coins a second purchase would also be affordable, so money cannot be what stops it.
// One purchase leaves 3000.
TEST_F(PropOffer, TwoQuickPressesOnBuyGrantOneProp) {
    ValueData::SetGold(5000);
    UIGetProp* popup = Open(&UIGetProp::OpenExplode);
    ASSERT_NE(popup, nullptr);
    Step(2.1f);
    // Both presses land before the popup has hidden; the first one turns the button off.
    eng::Button* buy = popup->Btn_Gold.Get();
    popup->Btn_Gold->onClick.Invoke();
    // Invoking the event directly bypasses the button's state, so the test asks for it first, as a
    // real press would.
    if (buy->IsInteractable()) buy->onClick.Invoke();
    Step(0.1f);
    EXPECT_EQ(ValueData::propExplode(), 1);
    EXPECT_EQ(ValueData::gold(), 3000);
}

TEST_F(PropOffer, EachKindShowsItsPictureAndTipAndAVideoAddsOneOfIt) {
    struct Case {
        const char* name;
        void (UIGetProp::*offer)(int);
        RewardType type;
        const char* picture;
        const char* tip;
        // Reads the stock this offer should raise. It is compared with its value before the video,
        // so the count need not start at zero.
        std::function<int()> stock;
    };
    // The shuffle offer has the type propRepeal but adds to propRefreshPos. It shares its tip text
    // with auto match.
    const Case cases[] = {
        {"time", &UIGetProp::OpenTime, RewardType::propTime, "UI/Icons/prop_time", "20006", &ValueData::propTime},
        {"shuffle", &UIGetProp::OpenReset, RewardType::propRepeal, "UI/Icons/prop_shuffle", "20005",
         &ValueData::propRefreshPos},
        {"auto match", &UIGetProp::OpenExplode, RewardType::propExplode, "UI/Icons/prop_automatch", "20005",
         &ValueData::propExplode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIGetProp* popup = Open(c.offer);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->mPropType, c.type);
        EXPECT_EQ(popup->Img_Icon->sprite.path, c.picture);
        EXPECT_EQ(TextOf(popup->Text_Title), Code("10051"));
        EXPECT_EQ(TextOf(popup->Text_Tip), Code(c.tip));
        EXPECT_EQ(TextOf(popup->Text_AddNum), "1");
        EXPECT_EQ(TextOf(popup->Text_GetProp), "2000");
        const int before = c.stock();
        Step(0.6f);  // the pop-in; the video button is usable before the others fade in
        Press(popup->Btn_Voide);
        EXPECT_TRUE(AdShowing());
        // Starting the video grants nothing yet; the prop comes once the ad has closed.
        EXPECT_EQ(c.stock(), before);
        Step(1.5f);  // the ad closes itself after its second
        EXPECT_EQ(c.stock(), before + 1);
        EXPECT_FALSE(popup->isOpen);
    }
}

// Presses at 0.3 s and 1.6 s must do nothing, and the same buy button must work at 2.1 s.
TEST_F(PropOffer, BuyAndCloseTakeNoPressUntilTheyHaveFadedIn) {
    ValueData::SetGold(2500);
    UIGetProp* popup = Open(&UIGetProp::OpenTime);
    ASSERT_NE(popup, nullptr);
    for (float at : {0.3f, 1.6f}) {
        SCOPED_TRACE(at);
        // Steps are relative, so the second round takes off the 0.3 s already passed: 1.6 - 0.3 =
        // 1.3.
        Step(at - (at > 1 ? 0.3f : 0.0f));
        Press(popup->Btn_Gold);
        Press(popup->Btn_Close);
        EXPECT_TRUE(popup->isOpen);
        EXPECT_EQ(ValueData::gold(), 2500) << "no coins spent on a button not yet seen";
        EXPECT_EQ(ValueData::propTime(), 0);
    }
    Step(0.5f);
    Press(popup->Btn_Gold);
    EXPECT_EQ(ValueData::gold(), 500);
    EXPECT_EQ(ValueData::propTime(), 1);
}

// At 0.9 s both groups are still fully transparent, which shows that the fade has not begun; by
// 2.1 s they are fully opaque.
TEST_F(PropOffer, CloseAndBuyFadeInAfterASecondAndTheVideoShowsAtOnce) {
    UIGetProp* popup = Open(&UIGetProp::OpenReset);
    ASSERT_NE(popup, nullptr);
    Step(0.9f);
    EXPECT_EQ(popup->QuitCG->alpha, 0.0f);
    EXPECT_EQ(popup->GoldGet->alpha, 0.0f);
    EXPECT_TRUE(Shown(popup->Btn_Voide));
    Step(1.2f);
    EXPECT_EQ(popup->QuitCG->alpha, 1.0f);
    EXPECT_EQ(popup->GoldGet->alpha, 1.0f);
    Press(popup->Btn_Close);
    EXPECT_FALSE(popup->isOpen);
}

// With a fill rate of zero no ad can be had. Both kinds are requested again under that setting
// before the popup opens.
TEST_F(PropOffer, AVideoThatCannotBeShownLeavesTheOfferOpenWithBuyOffUntilReopened) {
    Ads(R"({"fillRate":0})");
    ValueData::SetGold(2500);
    AdmonManager::Instance()->LoadRewardedAd();
    AdmonManager::Instance()->LoadInterstitialAd();
    Step(0.1f);
    UIGetProp* popup = Open(&UIGetProp::OpenTime);
    ASSERT_NE(popup, nullptr);
    Step(2.1f);
    Press(popup->Btn_Voide);
    EXPECT_EQ(TipsShown(), std::vector<std::string>{Code("30901")}) << "the press is answered";
    Step(0.5f);
    EXPECT_TRUE(popup->isOpen);
    EXPECT_EQ(ValueData::propTime(), 0);
    // The failed video leaves buying switched off, though video and close still respond.
    EXPECT_FALSE(popup->Btn_Gold->IsInteractable());
    EXPECT_TRUE(popup->Btn_Voide->IsInteractable());
    EXPECT_TRUE(popup->Btn_Close->IsInteractable());

    Press(popup->Btn_Close);
    // The manager hands back the same object, so opening must itself undo the switched-off button
    // left from last time.
    UIGetProp* again = Open(&UIGetProp::OpenTime);
    EXPECT_EQ(again, popup);  // the copy is reused
    Step(2.1f);
    EXPECT_TRUE(again->Btn_Gold->IsInteractable());
}

}  // namespace
}  // namespace GameMain::Runtime::Testing
