/*
 * Drives the theme panel with button presses and stepped time, and checks what it shows against
 * what is stored. The fixture opens the panel in SetUp, so each test starts with it open. A tap on
 * an unlocked theme moves the mark at once, while the current theme is written, and UpdateCurTheme
 * raised, only when the panel closes. Tests that unlock a theme straight through ValueData call
 * ChangeUnlock next, so that the open panel takes the change in.
 */
#include "game/screens/UITheme.h"

#include "framework/TweenerCanvasGroup.h"
#include "game/screens/ThemeManager.h"
#include "platform/attribution_sdk/AttributionSdk.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "tests/unit/game/screens/MenuPanelsFixture.h"

namespace GameMain::Runtime::Testing {
namespace {

class ThemesPanel : public MenuPanelsFixture {
protected:
    void SetUp() override {
        // The base may skip the test, and a skip there only leaves the base's own SetUp, so the
        // check below returns before the hub or the panel is touched.
        MenuPanelsFixture::SetUp();
        if (IsSkipped()) return;
        EventManager::Instance()->UpdateCurTheme.Add(this, &ThemesPanel::Redraw);
        panel = Open();
    }
    void TearDown() override {
        // The handler was added with this fixture's address, so it is taken out before the fixture
        // goes, and only if SetUp got as far as adding it.
        if (!IsSkipped()) EventManager::Instance()->UpdateCurTheme.Remove(this, &ThemesPanel::Redraw);
        MenuPanelsFixture::TearDown();
    }
    // A failed open is reported with the manager's last error but does not stop here, since ASSERT
    // cannot be used in a function that returns a value; the caller then gets null.
    UITheme* Open() {
        UITheme* opened = Qel::UIManager::Instance().OpenCanvas<UITheme>();
        EXPECT_NE(opened, nullptr) << Qel::UIManager::Instance().LastError();
        Step(0.6f);
        return opened;
    }
    void Close() {
        Press(panel->Btn_Close);
        Step(0.4f);
    }
    // at() throws for a theme without an entry, where operator[] would quietly add an empty one.
    void Tap(ThemeType type) { Press(panel->ThemeItems.at(type)->GetComponent<eng::Button>()); }
    // The map is walked in key order, so the result is in ThemeType order and can be compared with
    // a literal list.
    std::vector<ThemeType> Marked(const std::map<ThemeType, eng::Ref<eng::Image>>& marks) const {
        std::vector<ThemeType> shown;
        for (const auto& [type, mark] : marks)
            if (Shown(mark)) shown.push_back(type);
        return shown;
    }
    void Redraw() { ++redraws; }

    UITheme* panel = nullptr;
    int redraws = 0;
};

TEST_F(ThemesPanel, AFreshPlayerSeesFantasticPickedAndElevenLocks) {
    ASSERT_EQ(panel->ThemeItems.size(), 12u);
    EXPECT_EQ(Marked(panel->ThemeSelectedItems), std::vector<ThemeType>{ThemeType::Fantastic});
    EXPECT_EQ(Marked(panel->ThemeUnLock).size(), 11u);
    EXPECT_FALSE(Shown(panel->ThemeUnLock.at(ThemeType::Fantastic)));
    EXPECT_FALSE(Shown(panel->Template_Item));
    EXPECT_FALSE(Shown(panel->Go_PlayAD));
    // Entries in theme order, each with its thumbnail and name.
    const eng::Transform* forest = &panel->ThemeItems.at(ThemeType::Forest)->transform();
    EXPECT_EQ(forest->Find("Image")->gameObject()->GetComponent<eng::Image>()->spriteAsset(),
              ThemeManager::Instance()->GetItem(ThemeType::Forest).Little_BG.get());
    EXPECT_EQ(forest->gameObject()->GetComponentInChildren<eng::Text>()->text, Code("20019"));
}

TEST_F(ThemesPanel, ThePickTakesEffectOnCloseAndRaisesUpdateCurThemeEvenUnchanged) {
    ValueData::AddHavaAccessTheme(ThemeType::Forest);
    panel->ChangeUnlock();
    struct Case {
        const char* name;
        std::optional<ThemeType> pick;
        ThemeType current;
    };
    // The cases build on each other: the first close stores Forest, so the second, with no tap at
    // all, must find Forest still there and yet see one more raise.
    for (const Case& c : {Case{"a new pick", ThemeType::Forest, ThemeType::Forest},
                          Case{"no pick", std::nullopt, ThemeType::Forest}}) {
        SCOPED_TRACE(c.name);
        // The second round finds the panel closed by the first. The result of Open is dropped, so
        // the test goes on with the pointer from SetUp.
        if (!panel->isOpen) Open();
        // Reset after the reopening, so that only this round's tap and close are counted.
        redraws = 0;
        if (c.pick) Tap(*c.pick);
        EXPECT_EQ(redraws, 0);  // nothing is stored before the close
        Close();
        EXPECT_EQ(ValueData::CurrentTheme(), c.current);
        EXPECT_EQ(redraws, 1);
    }
}

TEST_F(ThemesPanel, ALockedThemeOpensItsPopupAndClosingItKeepsTheEarlierPick) {
    ValueData::AddHavaAccessTheme(ThemeType::Sky);
    panel->ChangeUnlock();
    Tap(ThemeType::Sky);
    // Winter is still locked, so this tap opens the popup and leaves the mark on Sky.
    Tap(ThemeType::Winter);
    EXPECT_TRUE(Shown(panel->Go_PlayAD));
    EXPECT_EQ(panel->PlayAdThemeType, ThemeType::Winter);
    EXPECT_EQ(panel->Img_PlayADBG->spriteAsset(), ThemeManager::Instance()->GetItem(ThemeType::Winter).Falt_BG.get());
    EXPECT_EQ(Marked(panel->ThemeSelectedItems), std::vector<ThemeType>{ThemeType::Sky});
    // The popup's close button cannot be seen in its first second, then fades in.
    auto* closeGroup = panel->Btn_PlayADClose->GetComponent<eng::CanvasGroup>();
    ASSERT_NE(closeGroup, nullptr);
    // By the steps alone the presses and checks fall at 0.3 s (hidden), 0.9 s (still within the
    // first second, alpha 0) and 2.1 s (fade over, alpha 1).
    Step(0.3f);
    Press(panel->Btn_PlayADClose);
    EXPECT_TRUE(Shown(panel->Go_PlayAD)) << "a press on the close button before it is seen closes nothing";
    Step(0.6f);
    EXPECT_EQ(closeGroup->alpha, 0.0f);
    Step(1.2f);
    EXPECT_EQ(closeGroup->alpha, 1.0f);
    Press(panel->Btn_PlayADClose);
    EXPECT_FALSE(Shown(panel->Go_PlayAD));
    Close();
    EXPECT_EQ(ValueData::CurrentTheme(), ThemeType::Sky);
}

TEST_F(ThemesPanel, AVideoUnlocksTheThemeForGoodAndPicksIt) {
    Tap(ThemeType::Stone);
    Step(0.1f);
    Press(panel->Btn_GetBG);
    EXPECT_TRUE(AdShowing());
    // Long enough for the video to end; the theme is then picked without another tap.
    Step(1.5f);
    EXPECT_FALSE(Shown(panel->Go_PlayAD));
    EXPECT_EQ(Marked(panel->ThemeSelectedItems), std::vector<ThemeType>{ThemeType::Stone});
    EXPECT_FALSE(Shown(panel->ThemeUnLock.at(ThemeType::Stone)));
    // An untouched list is {0}, as the next test shows, so the 1 is what the video added.
    EXPECT_EQ(ValueData::HavaAccessTheme(), (std::vector<int>{0, 1}));  // stored at once
    EXPECT_EQ(ValueData::CurrentTheme(), ThemeType::Fantastic);        // current only at close
    bool reported = false;
    for (const auto& event : eng::AttributionSdk::ReadEventLog(folder_ + "/events.jsonl"))
        reported |= event.name == "GetThemeGame_Stone";
    EXPECT_TRUE(reported);
    Close();
    EXPECT_EQ(ValueData::CurrentTheme(), ThemeType::Stone);
}

TEST_F(ThemesPanel, AVideoThatIsNotShownChangesNothing) {
    Ads(R"({"fillRate":0})");
    AdmonManager::Instance()->LoadRewardedAd();
    AdmonManager::Instance()->LoadInterstitialAd();
    Step(0.1f);
    Tap(ThemeType::Magic);
    Press(panel->Btn_GetBG);
    EXPECT_EQ(TipsShown(), std::vector<std::string>{Code("30901")}) << "the press is answered";
    // The same wait that brings the unlock in the test above; here it must bring nothing.
    Step(1.5f);
    EXPECT_TRUE(Shown(panel->Go_PlayAD));
    EXPECT_EQ(ValueData::HavaAccessTheme(), std::vector<int>{0});
    EXPECT_TRUE(Shown(panel->ThemeUnLock.at(ThemeType::Magic)));
}

}  // namespace
}  // namespace GameMain::Runtime::Testing
