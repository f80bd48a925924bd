// The autoplay bot's choices on hand-made screens: which item it picks, how it answers each
// panel, how it gets out of a panel whose ad never comes, and when it calls a run stuck.
#include "app/AutoplayBrain.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace app::autoplay {
namespace {

// One id for the level screen's entry in `panels` and for its buttons, which ties the buttons to
// that panel; OnePanel's default 30 keeps the other panel apart from it.
constexpr uint64_t kLevelScreen = 11;

// The level screen underway with `tray` and the reachable items `board` (one kind each).
Screen Playing(double clock, std::vector<std::string> tray, std::vector<std::string> board, int builds = 1) {
    Screen s;
    s.clock = clock;
    s.builds = builds;
    s.gameState = 1;
    s.panels = {{"UITitle", 1}, {"UIGameMain", kLevelScreen}};
    s.levelOpen = true;
    s.level = 5;
    s.countdown = 120;
    s.tray = std::move(tray);
    float x = 10;
    // The first item sits at x 30 and the next at 50, so no two share a place to tap.
    for (std::string& kind : board) s.reachable.push_back({std::move(kind), {x += 20, 500}});
    // Ten items more than can be reached: with three in reach the board holds 13, which is where
    // the hidden share of 10/13 in the solver test comes from.
    s.boardItems = static_cast<int>(s.reachable.size()) + 10;
    for (const char* prop : {"Btn_TimeGet", "Btn_RefreshGet", "Btn_ExplodeGet", "Btn_UndoGet", "Btn_Return"})
        s.buttons.push_back({std::string("UIManager/UIGameMain/Mask/BG/") + prop, kLevelScreen, {1, 1}});
    return s;
}

// A screen with one panel open and the named buttons on it.
Screen OnePanel(double clock, const std::string& panel, std::vector<std::string> buttons, uint64_t id = 30) {
    Screen s;
    s.clock = clock;
    s.gameState = 2;
    // The front entry is the topmost panel, with the level screen listed beneath it.
    s.panels = {{panel, id}, {"UIGameMain", kLevelScreen}};
    float x = 0;
    for (const std::string& b : buttons) s.buttons.push_back({"UIManager/" + panel + "/Mask/BG/" + b, id, {x += 50, 300}});
    return s;
}

// The brain after it has seen `panel` open long enough for its open animation.
Action AnswerSettled(Brain& brain, Screen s) {
    // The brain is asked twice, because it times a panel from when it first sees it: the look one
    // second earlier only starts that time, and its answer is dropped. A screen made for clock 1
    // is thus first shown at clock 0.
    const double at = s.clock;
    s.clock = at - 1;
    brain.Next(s);
    s.clock = at;
    return brain.Next(s);
}

// An action that is not a tap comes back in brackets, so a wait or a stuck call cannot pass for an
// expected item.
std::string PickedKind(const Action& a) { return a.kind == Action::Kind::Tap ? a.what : "(" + a.what + ")"; }

TEST(AutoplayBrain, PicksTheItemThatBringsATripleNearestAndNeverOverfillsTheTray) {
    struct Case {
        const char* why;
        std::vector<std::string> tray, board;
        std::string expected;  // "item <kind>" or the path tail of a prop button
    };
    // In the first case one pick of b turns a, b, b into a triple, while c, though three are in
    // reach, would need three picks. In the last one neither d nor e completes a pair, so a prop
    // is expected instead of a sixth item.
    const Case cases[] = {
        {"a kind held twice completes a triple", {"a", "b", "b"}, {"a", "c", "b", "c", "c"}, "item b"},
        {"a kind held once before a fresh one", {"a"}, {"c", "c", "c", "a"}, "item a"},
        {"a fresh kind with three in reach", {}, {"d", "c", "c", "c"}, "item c"},
        {"the kind with most copies in reach", {}, {"d", "c", "e", "c"}, "item c"},
        {"five held and nothing completes: the explode prop", {"a", "a", "b", "b", "c"}, {"d", "e"}, "Btn_ExplodeGet"},
    };
    for (const Case& c : cases) {
        Brain brain(1);
        const Action a = AnswerSettled(brain, Playing(1, c.tray, c.board));
        std::string got = PickedKind(a);
        // A prop is named by its button's full path, so
        // "UIManager/UIGameMain/Mask/BG/Btn_ExplodeGet" is cut to "Btn_ExplodeGet"; "item b" has
        // no such prefix and stays whole.
        if (got.rfind("UIManager/", 0) == 0) got = got.substr(got.rfind('/') + 1);
        EXPECT_EQ(got, c.expected) << c.why;
    }
}

// The brain after it has looked at a freshly built board long enough for the heap to settle.
Action AfterSettling(Brain& brain, Screen s) {
    const double at = s.clock;
    // Two waits run one after the other, first for the panel and then for the heap. The looks are
    // kPanelSettle + 0.1 and kSettle + 0.1 apart, each a little past its wait so that rounding
    // cannot land just short of it.
    s.clock = at - Brain::kSettle - Brain::kPanelSettle - 0.2;
    brain.Next(s);  // the level screen opens
    s.clock = at - Brain::kSettle - 0.1;
    brain.Next(s);  // the board's first look
    s.clock = at;
    return brain.Next(s);
}

TEST(AutoplayBrain, TheSolverPlaysToWinWithoutAPropAndLooksAtTheSettledHeapFirst) {
    struct Case {
        const char* why;
        std::vector<std::string> tray, board;
        std::string expected;  // "item <kind>", or "(wait)"
    };
    // In the third case the a in reach would only make a pair, with no third a to follow, while
    // three picks of c finish a triple. The last case differs from the other player's crowded
    // tray: the solver takes an item where that one presses the explode prop.
    const Case cases[] = {
        {"a kind held twice completes a triple", {"a", "b", "b"}, {"a", "c", "b", "c", "c"}, "item b"},
        {"a pair whose third is in reach", {"a"}, {"c", "c", "c", "a", "a"}, "item a"},
        {"a fresh kind with three in reach before a pair without its third", {"a", "b"}, {"a", "c", "c", "c"}, "item c"},
        {"a crowded tray waits for its waiting triple", {"a", "a", "a", "b", "c"}, {"d", "e"}, "(wait)"},
        {"six held and nothing completes: a risk, never a prop", {"a", "a", "b", "b", "c", "d"}, {"e", "f"}, "item e"},
    };
    for (const Case& c : cases) {
        Brain brain(1, Player::Solver);
        const Action a = AfterSettling(brain, Playing(10, c.tray, c.board));
        EXPECT_EQ(a.kind == Action::Kind::Wait ? "(wait)" : PickedKind(a), c.expected) << c.why;
    }
    Brain brain(1, Player::Solver);
    Screen s = Playing(10, {}, {"a", "a", "b"});
    brain.Next(s);
    // This look is past the panel's wait but is the first one at the board, so the heap's own wait
    // starts here and ends kSettle later.
    s.clock = 10 + Brain::kPanelSettle + 0.1;
    EXPECT_EQ(brain.Next(s).kind, Action::Kind::Wait) << "the heap is still falling";
    s.clock += Brain::kSettle;
    EXPECT_EQ(PickedKind(brain.Next(s)), "item a");
    EXPECT_NEAR(brain.hidden(), 10.0 / 13.0, 1e-9) << "3 of 13 items in reach";
}

TEST(AutoplayBrain, TheCasualPlayerPicksAtRandomAmongTheBestItSees) {
    struct Case {
        const char* why;
        std::vector<std::string> tray, board;
        std::vector<std::string> allowed;
    };
    const Case cases[] = {
        {"a triple first", {"a", "b", "b"}, {"b", "a", "c", "c", "d"}, {"item b"}},
        {"then a pair with the tray", {"a"}, {"c", "a", "c", "d"}, {"item a"}},
        {"then a kind showing twice on the heap", {}, {"d", "c", "e", "c"}, {"item c"}},
        {"else anything", {}, {"d", "e", "f"}, {"item d", "item e", "item f"}},
    };
    for (const Case& c : cases) {
        std::set<std::string> picked;
        for (uint32_t seed = 1; seed <= 30; ++seed) {
            Brain brain(seed, Player::Casual);
            const Action a = AfterSettling(brain, Playing(10, c.tray, c.board));
            picked.insert(PickedKind(a));
            EXPECT_DOUBLE_EQ(a.wait, 0.8) << "a slower pace";
        }
        // Comparing whole sets checks both directions: no seed picks outside the allowed items,
        // and each allowed item comes up at least once in the 30 seeds. A change in how the brain
        // draws its random numbers can therefore fail the last case, which needs d, e and f all to
        // appear.
        EXPECT_EQ(picked, std::set<std::string>(c.allowed.begin(), c.allowed.end())) << c.why;
    }
}

TEST(AutoplayBrain, WaitsForAWaitingTripleBeforeFillingTheTrayFurther) {
    Brain brain(1);
    // Five are held, as in the explode case above, but here three of them are a finished triple;
    // once it leaves only b and c remain, so waiting costs no prop.
    const Action a = AnswerSettled(brain, Playing(1, {"a", "a", "a", "b", "c"}, {"d", "e"}));
    EXPECT_EQ(a.kind, Action::Kind::Wait) << a.what;
}

TEST(AutoplayBrain, EverySeventhLevelIsLostByFillingTheTrayWithOddKindsWithoutATriple) {
    Brain brain(1);
    // After this many ended levels the next one is due to be lost, which losing() confirms once
    // the brain has seen its board.
    for (int level = 0; level < Brain::kFirstLoss + Brain::kLoseEvery; ++level) brain.LevelEnded(level);
    // Taking a would finish a triple and b would make a second pair, so c, a kind not yet held, is
    // the pick that fills the tray.
    const Action a = AnswerSettled(brain, Playing(10, {"a", "a", "b"}, {"a", "b", "c"}));
    EXPECT_TRUE(brain.losing());
    EXPECT_EQ(PickedKind(a), "item c");
    const Action next = brain.Next(Playing(11, {"a", "a", "b", "c"}, {"a", "b"}));
    EXPECT_EQ(PickedKind(next), "item b") << "a second b makes no triple";

    brain.LevelEnded(20);
    brain.Next(Playing(21, {}, {"a"}));
    EXPECT_TRUE(brain.losing()) << "the lost board until the retry is built";
    // The build count going from 1 to 2 tells the brain that this is a new board; the screen
    // before it still showed the old count, so the loss stayed in force.
    brain.Next(Playing(22, {}, {"a"}, 2));
    EXPECT_FALSE(brain.losing()) << "the retry is played to win";
    // With the level ended at 20 these make kLoseEvery ends since the lost board, and each is
    // followed by a screen with a higher build count so that the brain takes it as a new level.
    for (int level = 0; level < Brain::kLoseEvery - 1; ++level) {
        brain.LevelEnded(30 + level);
        brain.Next(Playing(31 + level, {}, {"a"}, 3 + level));
    }
    EXPECT_TRUE(brain.losing()) << "seven levels on";
}

TEST(AutoplayBrain, AnswersTheTopMostPanelOnceItsOpenAnimationIsOver) {
    Brain brain(1);
    Screen s = OnePanel(5, "UIEvaluate", {"Btn_Ok"});
    s.panels.insert(s.panels.begin(), {"IconFlyPanel", 40});  // coins fly over it: nothing to press
    EXPECT_EQ(brain.Next(s).kind, Action::Kind::Wait) << "just opened";
    s.clock += 1;
    const Action a = brain.Next(s);
    EXPECT_EQ(a.what, "UIManager/UIEvaluate/Mask/BG/Btn_Ok");
}

TEST(AutoplayBrain, LeavesPanelsWhoseAdNeverComes) {
    struct Case {
        const char* panel;
        std::vector<std::string> buttons;
        std::string first, last;
    };
    const Case cases[] = {
        {"UIGetProp", {"Btn_Gold", "Btn_Voide", "Btn_Close"}, "Btn_Voide", "Btn_Close"},
        {"GetGoldPanel", {"getBtn", "QuitBtn"}, "getBtn", "QuitBtn"},
    };
    for (const Case& c : cases) {
        Brain brain(1);
        Screen s = OnePanel(10, c.panel, c.buttons);
        // No gold is set here and the ad button is expected; with 2500 coins in the next test the
        // same panel gets its coin button pressed.
        const Action first = AnswerSettled(brain, s);
        EXPECT_EQ(first.what, "UIManager/" + std::string(c.panel) + "/Mask/BG/" + c.first) << c.panel;
        s.clock += 1;
        EXPECT_EQ(brain.Next(s).kind, Action::Kind::Wait) << c.panel << ": the ad may still come";
        // The first press was at 10 and this look is at 21, so the brain must give the ad up
        // somewhere between 1 s and 11 s after pressing.
        s.clock += 10;
        EXPECT_EQ(brain.Next(s).what, "UIManager/" + std::string(c.panel) + "/Mask/BG/" + c.last) << c.panel;
    }
}

TEST(AutoplayBrain, BuysAPropWithCoinsWhenItCanAndSaysSoFirst) {
    Brain brain(1);
    Screen s = OnePanel(10, "UIGetProp", {"Btn_Gold", "Btn_Voide", "Btn_Close"});
    s.gold = 2500;
    const Action a = AnswerSettled(brain, s);
    EXPECT_EQ(a.what, "UIManager/UIGetProp/Mask/BG/Btn_Gold");
    // The note travels with the tap itself, so the purchase can be recorded before the press is
    // carried out.
    EXPECT_EQ(a.note, "buy coins=500");
}

TEST(AutoplayBrain, CallsARunStuckWhenNothingCanBePressedAPanelHoldsThePlayerOrNoLevelEnds) {
    Brain::Limits limits;
    limits.idle = 30;
    limits.panel = 120;
    limits.level = 200;
    {
        Brain brain(1, limits);
        Screen s = OnePanel(0, "UIDrawALotteryOrRaffle", {});
        for (double t = 0; t < 29; t += 1) {
            s.clock = t;
            EXPECT_EQ(brain.Next(s).kind, Action::Kind::Wait);
        }
        // 31 s is past the idle limit of 30 but far from the 120 and 200 of the others, so only
        // the lack of anything to press can end this run.
        s.clock = 31;
        const Action a = brain.Next(s);
        EXPECT_EQ(a.kind, Action::Kind::Stuck);
        EXPECT_NE(a.what.find("nothing to press"), std::string::npos) << a.what;
    }
    {
        // Next is pressed again and again, and the panel never lets the player on.
        Brain brain(1, limits);
        Screen s = OnePanel(0, "UICloseAnAccount", {"Btn_More", "Btn_NextLevel"});
        s.lastWon = true;
        Action a;
        int presses = 0;
        // The presses keep the idle limit from firing. The panel is first seen at 0 and the clock
        // moves in whole seconds, so the limit of 120 is first exceeded at 121, the number the
        // message must carry, well before the level limit of 200.
        for (double t = 0; t <= 201 && a.kind != Action::Kind::Stuck; t += 1) {
            s.clock = t;
            a = brain.Next(s);
            presses += a.kind == Action::Kind::Tap;
        }
        EXPECT_GT(presses, 10);
        EXPECT_EQ(a.kind, Action::Kind::Stuck);
        EXPECT_NE(a.what.find("UICloseAnAccount has been up for 121 s"), std::string::npos) << a.what;
    }
    {
        // A level that never ends, played on and on.
        Brain brain(1, limits);
        Action a;
        // The level screen stays open far beyond the panel limit of 120 s, yet the reason expected
        // is the level limit, so ordinary play must not count as being held by a panel. The loop
        // runs to 201, just past the 200 s allowed.
        for (double t = 0; t <= 201 && a.kind != Action::Kind::Stuck; t += 0.5) a = brain.Next(Playing(t, {}, {"a", "b"}));
        EXPECT_EQ(a.kind, Action::Kind::Stuck);
        EXPECT_NE(a.what.find("no level has ended"), std::string::npos) << a.what;
    }
}

}  // namespace
}  // namespace app::autoplay
