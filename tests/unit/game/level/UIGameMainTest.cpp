/*
 * Drives the level screen through merges, prop presses, pauses and retries and checks score,
 * combo, clock, stock and tray. Most cases run on the fixture's hand-built screen: they raise an
 * event or call a click handler, advance simulated time with Step, then read the screen's fields,
 * the stored values and the sounds played. Time moves only through Step, so the expected numbers
 * depend on the exact steps before them. The last case instead loads the panel template and checks
 * its layout and references.
 */
#include <gtest/gtest.h>

#include <functional>

#include "LevelFixture.h"
#include "framework/LanguageManager.h"
#include "framework/UITip.h"
#include "game/level/UIGetProp.h"
#include "platform/log/Log.h"
#include "platform/ui/CanvasGroup.h"

namespace GameMain::Runtime::Testing {
namespace {

using LevelScreen = LevelFixture;

// 98 seconds are 1 minute 38, and a negative time shows as zero. 3700 seconds are 1 hour, 1 minute
// and 40 seconds; without the hours field the hour is dropped, so "01:40" appears and not "61:40".
TEST(LevelScreenClock, FormatsSecondsAsMinutesAndSecondsOrWithHours) {
    struct Case {
        int seconds;
        bool hours;
        const char* shown;
    };
    for (const Case& c : {Case{98, false, "01:38"}, Case{0, false, "00:00"}, Case{-5, false, "00:00"},
                          Case{3700, false, "01:40"}, Case{3700, true, "01:01:40"}, Case{36009, true, "10:00:09"}})
        EXPECT_EQ(UIGameMain::clockFormat(c.seconds, c.hours), c.shown) << c.seconds;
}

TEST_F(LevelScreen, AFreshChainScoresTenTenTwentyAndReachesX3WithItsTwoVoices) {
    screen->eliminatecount = 0;
    // Running totals, from gains of 10, 10 and 20. The second merge raises the combo to 2 but
    // still pays for the 1 that stood before it; the third pays for that 2.
    const int scores[] = {10, 20, 40};
    const int combos[] = {1, 2, 3};
    for (int i = 0; i < 3; ++i) {
        Merge();
        // Half a second is far inside the five-second combo window, so the chain holds through all
        // three merges.
        Step(0.5f);
        EXPECT_EQ(ValueData::CurrentLevelScore(), scores[i]) << "merge " << i + 1;
        EXPECT_EQ(screen->Combo, combos[i]) << "merge " << i + 1;
    }
    EXPECT_EQ(TextOf(screen->Text_Multiple), "X3");
    EXPECT_EQ(Played("voice_good"), 1);
    EXPECT_EQ(Played("voice_great"), 1);
    EXPECT_EQ(Played("物品合成"), 3);
    Step(1.1f);  // the shown score has run after the stored one
    EXPECT_EQ(TextOf(screen->Text_Score), "SCORE: 40");
}

TEST_F(LevelScreen, EveryComboStepPopsItsMultiplierInTheMiddleAndThePopGoes) {
    // The fixture's screen has no pop, so one is built and wired here. It starts inactive, which
    // lets the first check tell that a single merge leaves it alone.
    eng::SceneObject* pop = Child(screen->gameObject(), "ComboPop");
    pop->AddComponent<eng::CanvasGroup>();
    screen->GO_ComboPop = pop;
    screen->Text_ComboPop = TextChild(pop, "Text");
    pop->SetActive(false);
    screen->eliminatecount = 0;
    Merge();
    Step(0.1f);
    EXPECT_FALSE(pop->activeSelf()) << "the first merge only counts";
    for (const char* shown : {"\u00D72", "\u00D73"}) {
        Merge();
        Step(0.3f);
        EXPECT_TRUE(pop->activeSelf());
        EXPECT_EQ(TextOf(screen->Text_ComboPop), shown);
        EXPECT_GT(pop->transform().localScale().x, 1.0f) << "big";
    }
    Step(1.0f);
    EXPECT_FALSE(pop->activeSelf());
}

TEST_F(LevelScreen, TheMultiplierHoldsAtX9WithNoFurtherVoice) {
    screen->eliminatecount = 0;
    // Nine merges bring the combo to 9. The tenth pays 9 x 10 = 90 and changes neither the combo
    // nor the number of voices.
    for (int i = 0; i < 9; ++i) {
        Merge();
        Step(0.2f);
    }
    EXPECT_EQ(screen->Combo, 9);
    EXPECT_EQ(Played("voice_Awesome"), 1);
    const int before = ValueData::CurrentLevelScore();
    Merge();
    EXPECT_EQ(ValueData::CurrentLevelScore() - before, 90);
    EXPECT_EQ(screen->Combo, 9);
    EXPECT_EQ(Played("voice_Awesome"), 1);
}

TEST_F(LevelScreen, FiveSecondsWithoutAMergeEndTheComboAndCountingStartsAgain) {
    screen->eliminatecount = 0;
    // No frame passes between these merges: the raised event is handled at once, so the combo can
    // be read straight afterwards.
    for (int i = 0; i < 4; ++i) Merge();
    ASSERT_EQ(screen->Combo, 4);
    Step(4.9f);
    EXPECT_EQ(screen->Combo, 4);
    // After 4.9 of 5 seconds 0.1 s is left, a fill of 0.02. The next 0.15 s carries the clock past
    // the end.
    EXPECT_NEAR(screen->Img_MultiplePro->fillAmount, 0.1f / UIGameMain::kInitComboCountdown, 0.01f);
    Step(0.15f);
    EXPECT_EQ(TextOf(screen->Text_Multiple), "X1");
    // Measured as a difference because the score from the four earlier merges stays; only the
    // combo starts over.
    const int before = ValueData::CurrentLevelScore();
    Merge();
    EXPECT_EQ(ValueData::CurrentLevelScore() - before, 10);
    EXPECT_EQ(screen->Combo, 1);
}

TEST_F(LevelScreen, ACountLeftFromTheLastLevelStartsTheComboAtTheFirstMerge) {
    screen->eliminatecount = 0;
    Merge();
    // The reset clears the score but keeps the merge count. The next merge therefore counts as the
    // second of a chain and lifts the combo to 2, while it still pays the basic 10.
    screen->ResetLevelData();  // a retry
    Merge();
    EXPECT_EQ(ValueData::CurrentLevelScore(), 10);
    EXPECT_EQ(screen->Combo, 2);
}

TEST_F(LevelScreen, TheRewardBarPaysOnceWhenTheFifthMergesFillEndsAndDropsALateSixth) {
    // Reads the stored count anew at each call. The checks compare with the value at the start, so
    // they do not depend on it being zero.
    auto boxes = [] { return ValueData::GetCurDayRewardItem(TaskType::box).curCount(); };
    const int start = boxes();
    for (int i = 0; i < 4; ++i) {
        Merge();
        Step(0.1f);
    }
    // Lets the fourth fill run out, which shows that four merges pay nothing even when the bar has
    // come to rest.
    Step(1.0f);
    EXPECT_EQ(boxes(), start);
    EXPECT_EQ(screen->RewardCurPro, 4);
    Merge();
    Step(0.5f);
    Merge();  // its fill is still running when the fifth's ends
    // The fifth merge is now 1.6 s old and its fill has ended: one box is paid and the progress is
    // back at 0. The sixth merge falls into that fill and is lost, so another second brings
    // neither a second box nor a filled bar.
    Step(1.1f);
    EXPECT_EQ(boxes(), start + 1);
    EXPECT_EQ(screen->RewardCurPro, 0);
    Step(1.0f);
    EXPECT_EQ(boxes(), start + 1);
    EXPECT_NEAR(screen->Img_RewardPro->fillAmount, 0.0f, 1e-3f);
}

TEST_F(LevelScreen, A99SecondLevelShows0138FirstAnd0000WhenItIsLost) {
    screen->InitCountDown(99.0f);
    // One frame leaves about 98.98 s. The display cuts the fraction, so 98 seconds show as 01:38.
    Step(kFrame);
    EXPECT_EQ(TextOf(screen->Text_Time), "01:38");
    // Capturing starts before the time runs out, so that the one warning logged with the loss is
    // counted.
    eng::Log::Capture log;
    // Just under 0.1 s remains after this step, so the level must still be running; the next 0.2 s
    // ends it.
    Step(98.9f);
    EXPECT_EQ(State(), GameState::Underway);
    Step(0.2f);
    EXPECT_EQ(State(), GameState::Over);
    EXPECT_EQ(TextOf(screen->Text_Time), "00:00");
    EXPECT_FALSE(GameMain::IsGameWin);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);
}

TEST_F(LevelScreen, TheTimeBeatsFrom20SecondsInOpaqueDigitsAndAddedTimeStopsTheBeat) {
    screen->InitCountDown(20.2f);
    // 20.2 - 0.1 leaves 20.1 s, just above the limit. The following 0.3 s leaves 19.8 s and the
    // beat starts.
    Step(0.1f);
    EXPECT_FALSE(screen->blinkTweenCountDown.IsActive());
    Step(0.3f);
    EXPECT_TRUE(screen->blinkTweenCountDown.IsActive());
    // The pill beats; this screen has none, so the digits do.
    const eng::Transform& beat = screen->Img_TimeBg ? screen->Img_TimeBg->transform() : screen->Text_Time->transform();
    EXPECT_GT(beat.localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(screen->Text_Time->color.a, 1.0f) << "white digits on the red pill stay opaque";

    ValueData::SetPropTime(1);
    screen->OnTimeClick();
    EXPECT_EQ(ValueData::propTime(), 0);
    // The beat is ended by the next frame's update, so one frame must pass before the scale is
    // back at 1. With 60 s added to about 19.8, the clock stays above 79.
    Step(kFrame);
    EXPECT_FALSE(screen->blinkTweenCountDown.IsActive());
    EXPECT_FLOAT_EQ(screen->Text_Time->color.a, 1.0f);
    EXPECT_FLOAT_EQ(beat.localScale().x, 1.0f);
    EXPECT_GT(screen->CountDown, 79.0f);
}

TEST_F(LevelScreen, LevelZeroNeverRunsOutOfTime) {
    // Level 0 is stored first, so both the reset and the countdown see it. Three seconds then pass
    // on a one-second clock without moving it.
    ValueData::SetCurrentSelectedLevel(0);
    screen->ResetLevelData();
    screen->InitCountDown(1.0f);
    Step(3.0f);
    EXPECT_EQ(State(), GameState::Underway);
    EXPECT_FLOAT_EQ(screen->CountDown, 1.0f);
}

TEST_F(LevelScreen, TheClockFollowsTheStoredLevelWhenItTurnsToZeroDuringPlayAndBack) {
    screen->InitCountDown(50.0f);
    Step(1.0f);
    const float running = screen->CountDown;
    ASSERT_LT(running, 50.0f);
    // The tutorial's board stores level 0 after the screen has started the level's data.
    ValueData::SetCurrentSelectedLevel(0);
    // The clock stands still although the countdown was started for level 1: the stored level is
    // looked at while playing, not just at the start.
    Step(1.0f);
    EXPECT_FLOAT_EQ(screen->CountDown, running);
    // A write straight to the store, as the drive mode makes one.
    eng::Prefs::Store()->SetInt(ValueData::kCurrentSelectedLevelKey, 2);
    Step(1.0f);
    EXPECT_LT(screen->CountDown, running - 0.5f);
}

TEST_F(LevelScreen, TheExplodePropIsSpentAlsoWithAnEmptyTray) {
    ValueData::SetPropExplode(2);
    Item("A");
    Item("A");
    Item("A");
    Item("B");
    // The tray is empty, so the first board item, an A, names the kind. All three A go in and only
    // B stays on the board.
    screen->OnExplodeGetClick();
    EXPECT_EQ(ValueData::propExplode(), 1);
    EXPECT_EQ(board->ResidueItem.size(), 1u);  // the first board item's kind went in full
    EXPECT_EQ(TextOf(screen->Text_ExplodeNum), "1");
}

TEST_F(LevelScreen, EachPropInStockIsSpentOnceAndItsBadgeHidesAtZero) {
    ValueData::SetPropTime(1);
    ValueData::SetPropRefreshPos(1);
    ValueData::SetPropExplode(1);
    Item("A");
    // No frame is stepped in this test, so the clock can be compared with exactly 60 s more.
    const float time = screen->CountDown;
    screen->OnTimeClick();
    screen->OnRefreshPosClick();
    screen->OnExplodeGetClick();
    EXPECT_FLOAT_EQ(screen->CountDown, time + 60.0f);
    EXPECT_EQ(ValueData::propTime(), 0);
    EXPECT_EQ(ValueData::propRefreshPos(), 0);
    EXPECT_EQ(ValueData::propExplode(), 0);
    // Each of the three props used adds one to the day's prop task.
    EXPECT_EQ(ValueData::GetCurDayRewardItem(TaskType::prop).curCount(), 3);
    for (auto* badge : {&screen->GO_TimeNumGet, &screen->GO_RepealNumGet, &screen->GO_ExpoldeNumGet})
        EXPECT_FALSE((*badge)->activeSelf());

    // Out of stock: the offer is asked for and nothing is spent.
    screen->OnTimeClick();
    EXPECT_FLOAT_EQ(screen->CountDown, time + 60.0f);
    EXPECT_EQ(ValueData::propTime(), 0);
}

// Remembers the panels the manager announces.
struct Opened {
    // Static because the manager is given a plain function, which has no object to write to. The
    // constructor empties the list and subscribes, the destructor unsubscribes, so two of these
    // must not overlap.
    static inline std::vector<Qel::UIBase*> panels;
    static void Note(Qel::UIBase* panel) { panels.push_back(panel); }
    Opened() {
        panels.clear();
        Qel::UIManager::OpenUIArges.Add(&Note);
    }
    ~Opened() { Qel::UIManager::OpenUIArges.Remove(&Note); }
};

TEST_F(LevelScreen, APropOutOfStockOffersThatPropAndSpendsNothing) {
    if (eng::Resources::ResolvePath("Panels/UIGetProp", {".json"}).empty() ||
        eng::Resources::ResolvePath("UI/Level/tray", {".png"}).empty())
        GTEST_SKIP() << "the prop offer needs its template and the built pictures";
    struct Case {
        std::function<void(UIGameMain&)> press;
        RewardType offered;
    };
    const Case cases[] = {{[](UIGameMain& s) { s.OnTimeClick(); }, RewardType::propTime},
                          {[](UIGameMain& s) { s.OnRefreshPosClick(); }, RewardType::propRepeal},
                          {[](UIGameMain& s) { s.OnExplodeGetClick(); }, RewardType::propExplode},
                          {[](UIGameMain& s) { s.OnUndoClick(); }, RewardType::propUndo}};
    Fill({"A"});  // an item to take back: undo is offered only when it could be used
    for (const Case& c : cases) {
        // A new recorder for each press, so the list holds only the panel that this press opened.
        Opened opened;
        c.press(*screen);
        ASSERT_EQ(Opened::panels.size(), 1u);
        auto* offer = dynamic_cast<UIGetProp*>(Opened::panels.front());
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->mPropType, c.offered);
        // Closed before the next press, so each case has to open an offer of its own.
        Qel::UIManager::Instance().CloseCanvas(offer);
    }
    EXPECT_EQ(ValueData::propTime() + ValueData::propRefreshPos() + ValueData::propExplode() + ValueData::propUndo(), 0);
    EXPECT_EQ(ValueData::GetCurDayRewardItem(TaskType::prop).curCount(), 0);
    // The refused undo must also leave the item in the tray.
    EXPECT_EQ(TrayKinds(), (std::vector<std::string>{"A"}));
}

TEST_F(LevelScreen, UndoSpendsOneOnlyWhenAnItemGoesBackAndElseSaysWhyNot) {
    ValueData::SetPropUndo(2);
    EXPECT_EQ(TextOf(screen->Text_UndoNum), "2");
    struct Case {
        const char* name;
        std::function<void()> before;
        int stockAfter;
        const char* tip;  // the code of the tip shown, or nothing
    };
    // The cases run in this order on one tray, and each builds on the one before. The third A is
    // picked without a step, so the triple is still waiting; 0.6 s later it is merging; 0.3 s more
    // and it is gone. B is then taken back, which costs the one prop, and C stays because the
    // level is paused.
    const Case cases[] = {
        {"an empty tray", [] {}, 2, UIGameMain::kUndoEmptyCode},
        {"a triple waiting to merge", [this] { Fill({"A", "A"}), Pick(Item("A")); }, 2, UIGameMain::kUndoBusyCode},
        {"three items merging", [this] { Step(0.6f); }, 2, UIGameMain::kUndoBusyCode},
        {"the merge done, an item left", [this] { Step(0.3f), Fill({"B"}); }, 1, nullptr},
        {"the level paused", [this] { Fill({"C"}), game->ChangeGamePause(); }, 1, UIGameMain::kUndoBusyCode},
    };
    // Holds the queue length after the previous case. A refused press must add exactly one tip and
    // a successful one none.
    int tips = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        screen->OnUndoClick();
        EXPECT_EQ(ValueData::propUndo(), c.stockAfter);
        Qel::UITip* layer = Qel::UITip::Instance();
        // The tip layer may not exist before the first tip, which counts as an empty queue.
        const int shown = layer ? static_cast<int>(layer->CurTipQueue.size()) : 0;
        EXPECT_EQ(shown, tips + (c.tip ? 1 : 0));
        if (c.tip) {
            // The newest tip is at the back of the queue.
            const eng::Text* text = layer->CurTipQueue.back()->GetComponentInChildren<eng::Text>();
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->text, Qel::LanguageManager::Instance()->GetText(c.tip));
        }
        tips = shown;
    }
    EXPECT_EQ(Played("撤回"), 1);
    EXPECT_EQ(ValueData::GetCurDayRewardItem(TaskType::prop).curCount(), 1);
    EXPECT_EQ(TextOf(screen->Text_UndoNum), "1");
    EXPECT_EQ(TrayKinds(), (std::vector<std::string>{"C"}));
}

TEST_F(LevelScreen, ARetryStartsTheLevelAfreshAndEmptiesTheTray) {
    Fill({"A", "B"});
    // Raised without a triple in the tray: it only brings a score above 0 for the reset to clear.
    Merge();
    ASSERT_EQ(ValueData::CurrentLevelScore(), 10);
    EventManager::Instance()->ResetLevelData.Raise();
    EXPECT_EQ(ValueData::CurrentLevelScore(), 0);
    EXPECT_EQ(tray->Count(), 0);
    // No time has been stepped since the reset, so the clock equals the time in the level's row
    // exactly.
    EXPECT_FLOAT_EQ(screen->CountDown, static_cast<float>(game->GetLevelTable(1).levelTime));
    Step(1.1f);
    EXPECT_EQ(TextOf(screen->Text_Score), "SCORE: 0");
    EXPECT_EQ(TextOf(screen->Text_Level), "LEVEL 1");
}

TEST_F(LevelScreen, ALevelPastTheTableShowsItsOwnNumberAndPlaysRowOneWithLessTime) {
    // Rows are indexed from 0, so the row count itself is the first level past the table.
    const int rows = static_cast<int>(game->TableLevel->levelItems.size());
    ValueData::SetCurrentSelectedLevel(rows);
    EventManager::Instance()->ResetLevelData.Raise();
    const int rowOne = game->TableLevel->levelItems[1].levelTime;
    // 90 percent in whole numbers, with 50 added to round to the nearest: 95 gives 8600 / 100 =
    // 86, and 99 gives 8960 / 100 = 89.
    EXPECT_FLOAT_EQ(screen->CountDown, static_cast<float>((rowOne * 90 + 50) / 100));
    EXPECT_EQ(TextOf(screen->Text_Level), "LEVEL " + std::to_string(rows));
}

}  // namespace
}  // namespace GameMain::Runtime::Testing

namespace GameMain::Runtime::Testing {
namespace {

TEST_F(LevelScreen, ThePanelTemplateLaysOutSevenSlotsLeftToRightAndEveryReference) {
    if (eng::Resources::ResolvePath("UI/Level/tray", {".png"}).empty())
        GTEST_SKIP() << "pictures are not built beside this test (build heap_pictures)";
    eng::SceneObject* prototype = eng::Resources::Load<eng::SceneObject>("Panels/UIGameMain");
    ASSERT_NE(prototype, nullptr) << eng::Resources::LastError();
    // The loaded object is the shared prototype from the resource cache, so the test activates and
    // reads a copy.
    eng::SceneObject* panel = eng::Instantiate(*prototype);
    panel->SetActive(true);
    auto* made = panel->GetComponent<UIGameMain>();
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(made->mFrame);
    ASSERT_EQ(made->mFrame->FrameItem.size(), 7u);
    // Starts at 1 because each slot is compared with its left neighbour.
    for (int k = 1; k < 7; ++k) EXPECT_GT(made->mFrame->SlotPosition(k).x, made->mFrame->SlotPosition(k - 1).x);
    // Anchors stand in front of the canvas plane, so a resting item is not cut by its slot.
    EXPECT_LT(made->mFrame->FrameItem[0]->Tran_GoPos->localPosition().z, 0.0f);
    // Every reference is turned into a bool here, so one left unset in the template fails this
    // loop before the text below is read.
    for (bool set : {bool(made->Btn_RefreshGet), bool(made->Btn_TimeGet), bool(made->Btn_ExplodeGet),
                     bool(made->Btn_Return), bool(made->Btn_Theme), bool(made->GO_RepealNumGet),
                     bool(made->GO_TimeNumGet), bool(made->GO_ExpoldeNumGet), bool(made->Text_RepealNum),
                     bool(made->Text_TimeNum), bool(made->Text_ExplodeNum), bool(made->Text_Time),
                     bool(made->Text_Level), bool(made->Text_Score), bool(made->Text_Multiple),
                     bool(made->Img_MultiplePro), bool(made->Img_RewardPro), bool(made->Img_Frame),
                     bool(made->Img_Bottom), bool(made->Img_TimeBg)})
        EXPECT_TRUE(set);
    EXPECT_EQ(TextOf(made->Text_Multiple), "X1");
}

}  // namespace
}  // namespace GameMain::Runtime::Testing
