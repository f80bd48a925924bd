/*
 * Pins down how game values go through ValueData into the preference store and out again. Setters
 * write the store and, for the values shown on screen, raise an event on the EventManager hub;
 * getters read the store and turn unusable themes or level numbers into ones the game can work
 * with. Because the tests compare against literal keys and texts, they also fix the saved format.
 * Prefs is reached through static calls, so a test that does without the fixture has to install
 * and remove its own store.
 */
#include "game/data/ValueData.h"

#include <functional>
#include <string>
#include <vector>

#include "DataFixture.h"
#include "game/data/StoredValue_internal.h"
#include "hub/EventManager.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"

namespace GameMain::Runtime {
namespace {

using Testing::DataFixture;
using ValueDataTest = DataFixture;
using eng::Prefs;

// Reading the theme list is not passive: on an empty store it writes [0], which the last check
// reads straight from the preferences. Both level numbers start at 1, not 0.
TEST_F(ValueDataTest, AFreshStoreReadsTheDefaults) {
    EXPECT_EQ(ValueData::gold(), 0.0f);
    EXPECT_EQ(ValueData::propTime(), 0);
    EXPECT_EQ(ValueData::propRefreshPos(), 0);
    EXPECT_EQ(ValueData::propExplode(), 0);
    EXPECT_EQ(ValueData::PromptEvaluation(), 0);
    EXPECT_EQ(ValueData::CurrentMaxLevel(), 1);
    EXPECT_EQ(ValueData::CurrentSelectedLevel(), 1);
    EXPECT_EQ(ValueData::CurrentLevelScore(), 0);
    EXPECT_EQ(ValueData::MaxScore(), 0);
    EXPECT_EQ(ValueData::CurrentGameCount(), 0);
    EXPECT_EQ(ValueData::CurrentTheme(), ThemeType::Fantastic);
    EXPECT_EQ(ValueData::HavaAccessTheme(), std::vector<int>{0});
    EXPECT_EQ(Prefs::GetString(ValueData::kHavaAccessThemeKey), "[0]");
}

TEST_F(ValueDataTest, EachValueIsWrittenUnderItsOwnKey) {
    struct Case {
        std::function<void(int)> set;
        const char* key;
    };
    const std::vector<Case> cases = {
        {ValueData::SetPropTime, "PibbleGame_propTime"},
        {ValueData::SetPropRefreshPos, "PibbleGame_propRefreshPos"},
        {ValueData::SetPropExplode, "PibbleGame_propExplode"},
        {ValueData::SetPromptEvaluation, "PibbleGame_PromptEvaluation"},
        {ValueData::SetCurrentMaxLevel, "PibbleGame_CurrentMaxLevel"},
        {ValueData::SetCurrentSelectedLevel, "PibbleGame_CurrentShowLevel"},
        {ValueData::SetCurrentLevelScore, "PibbleGame_CurrentLevelScore"},
        {ValueData::SetMaxScore, "PibbleGame_MaxScore"},
        {ValueData::SetCurrentGameCount, "PibbleGame_CurrentGameCount"},
    };
    // The numbers run from 41 to 49, a different one per setter, so a value written under a
    // neighbour's key cannot pass. The level score of 47 also lifts the best score, but the next
    // case then sets that to 48.
    int value = 40;
    for (const Case& c : cases) {
        c.set(++value);
        EXPECT_EQ(Prefs::GetInt(c.key, -1), value) << c.key;
    }
    ValueData::SetGold(12.5f);
    EXPECT_EQ(Prefs::GetFloat("PibbleGame_gold", -1.0f), 12.5f);
    // Themes are saved by name, so the spelling of plant, lower case included, is part of the
    // saved format.
    ValueData::SetCurrentTheme(ThemeType::plant);
    EXPECT_EQ(Prefs::GetString("PibbleGame_CurrentTheme"), "plant");
    EXPECT_EQ(ValueData::CurrentTheme(), ThemeType::plant);
}

// Counts calls of every hub notification, and what the value read inside the handler.
struct HubListener {
    int gold = 0, propTime = 0, propRepeal = 0, propExplode = 0, score = 0, theme = 0;
    float goldSeen = -1;
    void OnGold() {
        ++gold;
        goldSeen = ValueData::gold();
    }
    void OnPropTime() { ++propTime; }
    void OnPropRepeal() { ++propRepeal; }
    void OnPropExplode() { ++propExplode; }
    void OnScore() { ++score; }
    void OnTheme() { ++theme; }
};

TEST_F(ValueDataTest, EveryAssignmentOfAShownValueRaisesItsEventAlsoWithTheSameValue) {
    EventManager* hub = EventManager::Instance();
    HubListener listener;
    hub->UpdateGoldEvent.Add(&listener, &HubListener::OnGold);
    hub->UpdatePropTime.Add(&listener, &HubListener::OnPropTime);
    // Setting propRefreshPos is reported through UpdatePropRepeal; the two names belong to one
    // value.
    hub->UpdatePropRepeal.Add(&listener, &HubListener::OnPropRepeal);
    hub->UpdatePropExplode.Add(&listener, &HubListener::OnPropExplode);
    hub->UpDateCurrentLevelScore.Add(&listener, &HubListener::OnScore);
    hub->UpdateCurTheme.Add(&listener, &HubListener::OnTheme);

    ValueData::SetGold(7.0f);
    ValueData::SetGold(7.0f);
    EXPECT_EQ(listener.gold, 2);
    EXPECT_EQ(listener.goldSeen, 7.0f);  // stored before the event runs

    ValueData::SetPropTime(0);  // already 0: still notifies
    ValueData::SetPropRefreshPos(2);
    ValueData::SetPropRefreshPos(2);
    ValueData::SetPropExplode(1);
    ValueData::SetCurrentLevelScore(10);
    ValueData::SetCurrentTheme(ThemeType::Fantastic);
    EXPECT_EQ(listener.propTime, 1);
    EXPECT_EQ(listener.propRepeal, 2);
    EXPECT_EQ(listener.propExplode, 1);
    EXPECT_EQ(listener.score, 1);
    EXPECT_EQ(listener.theme, 1);

    // Values the screens do not show raise nothing.
    ValueData::SetMaxScore(99);
    ValueData::SetCurrentMaxLevel(5);
    EXPECT_EQ(listener.score, 1);
    EXPECT_EQ(listener.gold, 2);
}

// SetCurrentLevelScore lifts MaxScore when it passes it and leaves it alone otherwise: after 50, a
// reset to 0 and a 30 keep the best at 50, and 80 moves it.
TEST_F(ValueDataTest, TheBestScoreIsAHighWaterMarkOfTheLevelScore) {
    const std::vector<std::pair<int, int>> scoreThenBest = {{50, 50}, {0, 50}, {30, 50}, {80, 80}, {80, 80}};
    for (const auto& [score, best] : scoreThenBest) {
        ValueData::SetCurrentLevelScore(score);
        EXPECT_EQ(ValueData::CurrentLevelScore(), score);
        EXPECT_EQ(ValueData::MaxScore(), best) << "after a level score of " << score;
    }
}

// A new theme's number is appended and a known one ignored: Garden adds 3, its repeat nothing,
// Magic adds 7, and Fantastic is the 0 that was there from the start.
TEST_F(ValueDataTest, AThemeUnlockedTwiceIsStoredOnceInOrderOfUnlocking) {
    ValueData::AddHavaAccessTheme(ThemeType::Garden);
    ValueData::AddHavaAccessTheme(ThemeType::Garden);
    EXPECT_EQ(Prefs::GetString(ValueData::kHavaAccessThemeKey), "[0,3]");
    ValueData::AddHavaAccessTheme(ThemeType::Magic);
    ValueData::AddHavaAccessTheme(ThemeType::Fantastic);
    EXPECT_EQ(Prefs::GetString(ValueData::kHavaAccessThemeKey), "[0,3,7]");
    EXPECT_EQ(ValueData::HavaAccessTheme(), (std::vector<int>{0, 3, 7}));
}

TEST_F(ValueDataTest, ClearingTheStoreLeavesOnlyTheFirstThemeUnlocked) {
    ValueData::AddHavaAccessTheme(ThemeType::Garden);
    // This read comes before the wipe, so a list remembered in memory would show up afterwards as
    // [0,3].
    ASSERT_EQ(ValueData::HavaAccessTheme(), (std::vector<int>{0, 3}));
    Prefs::DeleteAll();
    EXPECT_EQ(ValueData::HavaAccessTheme(), std::vector<int>{0});
    EXPECT_EQ(Prefs::GetString(ValueData::kHavaAccessThemeKey), "[0]");
}

TEST_F(ValueDataTest, AThemeListWrittenByAnotherRunIsReadBack) {
    Prefs::SetString(ValueData::kHavaAccessThemeKey, "[0,5,11]");
    EXPECT_EQ(ValueData::HavaAccessTheme(), (std::vector<int>{0, 5, 11}));
    ValueData::AddHavaAccessTheme(ThemeType::Stone);
    EXPECT_EQ(Prefs::GetString(ValueData::kHavaAccessThemeKey), "[0,5,11,1]");
}

TEST_F(ValueDataTest, AnUnreadableThemeListIsLoggedAndReplacedByTheFreshOne) {
    // The cases cover text that is not JSON, a non-number entry, an object in place of an array, a
    // fraction and an array cut short. The fraction has to be refused by its type: a plain
    // conversion to int would make it 0 and pass unnoticed.
    for (const char* bad : {"x", "[0,\"a\"]", "{\"0\":1}", "[0.5]", "[0,3"}) {
        Prefs::SetString(ValueData::kHavaAccessThemeKey, bad);
        eng::Log::Capture log;
        EXPECT_EQ(ValueData::HavaAccessTheme(), std::vector<int>{0}) << bad;
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, std::string("PibbleGame_HavaAccessTheme=") + bad)) << bad;
        EXPECT_EQ(Prefs::GetString(ValueData::kHavaAccessThemeKey), "[0]") << bad;
    }
    ValueData::AddHavaAccessTheme(ThemeType::Sky);
    EXPECT_EQ(Prefs::GetString(ValueData::kHavaAccessThemeKey), "[0,5]");
}

TEST_F(ValueDataTest, AnUnknownThemeNameReadsAsFantasticAndIsLoggedOnce) {
    for (const char* bad : {"Nope", "forest", ""}) {
        Prefs::SetString(ValueData::kCurrentThemeKey, bad);
        // A new capture per name counts each one alone; the second read of the same bad name must
        // add no line.
        eng::Log::Capture log;
        EXPECT_EQ(ValueData::CurrentTheme(), ThemeType::Fantastic) << bad;
        EXPECT_EQ(ValueData::CurrentTheme(), ThemeType::Fantastic) << bad;
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 1) << bad;
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "PibbleGame_CurrentTheme")) << bad;
    }
    ValueData::SetCurrentTheme(ThemeType::Winter);
    EXPECT_EQ(ValueData::CurrentTheme(), ThemeType::Winter);
}

TEST(ThemeType, NamesReadBackToTheirThemes) {
    for (int i = 0; i < kThemeTypeCount; ++i) {
        const auto type = static_cast<ThemeType>(i);
        EXPECT_EQ(ParseThemeType(ThemeTypeName(type)), type) << i;
    }
    EXPECT_EQ(ThemeTypeName(ThemeType::plant), "plant");
    EXPECT_EQ(ThemeTypeName(ThemeType::Island), "Island");
    EXPECT_EQ(ParseThemeType("Plant"), std::nullopt);
    // Twelve is no theme, and its name comes back empty, so the lookup has to check the number
    // before using it.
    EXPECT_EQ(ThemeTypeName(static_cast<ThemeType>(12)), "");
}

}  // namespace
}  // namespace GameMain::Runtime

namespace GameMain::Runtime {
namespace {

TEST(ValueDataWithoutAScene, WritesStoreTheValueAndRaiseNothing) {
    // A plain TEST has no fixture to install a store, so it makes one in memory. Nothing here
    // creates an EventManager either, and the setters have to cope with that.
    auto store = eng::PrefStore::OpenInMemory();
    eng::Prefs::Install(store.get());
    ValueData::SetGold(4.0f);
    ValueData::SetCurrentTheme(ThemeType::Sky);
    EXPECT_EQ(ValueData::gold(), 4.0f);
    EXPECT_EQ(ValueData::CurrentTheme(), ThemeType::Sky);
    // Prefs was given a bare pointer, so it has to let go before the unique_ptr frees the store.
    eng::Prefs::Install(nullptr);
}

}  // namespace
}  // namespace GameMain::Runtime

namespace GameMain::Runtime {
namespace {

// A store edited by hand, or spoilt, may hold any level number: the game reads one it can count
// on, says so once, and never counts past the top.
TEST_F(ValueDataTest, LevelNumbersFromTheStoreAreHeldToASaneRangeAndNeverCountedPastIt) {
    struct Case {
        int stored;
        int maxLevel;  // as CurrentMaxLevel reads it
        int selected;  // as CurrentSelectedLevel reads it (0 is the tutorial level)
    };
    // Out-of-range numbers move to the nearest bound: a stored 0 reads as 1 for the highest level
    // but stays 0 as the selected one. The lowest int is written as a subtraction because
    // 2147483648 does not fit an int.
    const Case cases[] = {
        {2147483647, ValueData::kMaxLevel, ValueData::kMaxLevel},
        {-2147483647 - 1, 1, 0},
        {0, 1, 0},
        {1, 1, 1},
        {ValueData::kMaxLevel, ValueData::kMaxLevel, ValueData::kMaxLevel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // A warning is given once per key and value, so the memory of past reports is emptied to
        // make each row's count start at zero.
        StoredValue::ForgetReported();
        eng::Prefs::SetInt(ValueData::kCurrentMaxLevelKey, c.stored);
        eng::Prefs::SetInt(ValueData::kCurrentSelectedLevelKey, c.stored);
        eng::Log::Capture log;
        EXPECT_EQ(ValueData::CurrentMaxLevel(), c.maxLevel);
        EXPECT_EQ(ValueData::CurrentMaxLevel(), c.maxLevel);
        EXPECT_EQ(ValueData::CurrentSelectedLevel(), c.selected);
        // Each comparison adds 0 or 1: the lowest int is changed for both keys and expects 2
        // warnings, a stored 0 only for the highest level and expects 1, a stored 1 expects none.
        const int held = (c.maxLevel != c.stored) + (c.selected != c.stored);
        EXPECT_EQ(log.Count(eng::LogLevel::Warning), held) << "once per key and value";
        EXPECT_EQ(log.Contains(eng::LogLevel::Warning, std::string(ValueData::kCurrentMaxLevelKey)), c.maxLevel != c.stored);

        // The next level's +1 stays in range.
        ValueData::SetCurrentMaxLevel(ValueData::CurrentMaxLevel() + 1);
        ValueData::SetCurrentSelectedLevel(ValueData::CurrentSelectedLevel() + 1);
        // The raw store is read here, since the getter holds the number in range by itself and
        // would hide a write of kMaxLevel + 1.
        EXPECT_LE(eng::Prefs::GetInt(ValueData::kCurrentMaxLevelKey), ValueData::kMaxLevel);
        EXPECT_LE(eng::Prefs::GetInt(ValueData::kCurrentSelectedLevelKey), ValueData::kMaxLevel);
        EXPECT_GE(ValueData::CurrentMaxLevel(), 1);
    }
}

}  // namespace
}  // namespace GameMain::Runtime
