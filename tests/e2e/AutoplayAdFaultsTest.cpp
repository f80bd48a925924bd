// Autoplay through ads that never come: an SDK that never initialises, no fill, every show
// failing, slow loads. Every screen must still let the player on. The long form (HEAP_LONG=1)
// plays 20 levels from a fresh start; the default plays level 5 and on into level 6: past level 3
// an interstitial stands before the next level, and level 5 is a small heap.
#include "AutoplayRun.h"
#include "GameProcess.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace e2e {
namespace {

struct Fault {
    const char* name;
    const char* ads;
};

// A player who has done the guided level and reached `level`, written through the drive.
void StartAt(const std::string& dataDir, int level) {
    GameProcess game(dataDir);
    for (const char* key : {"PibbleGame_CurrentShowLevel", "PibbleGame_CurrentMaxLevel"})
        ASSERT_EQ(game.Send({{"cmd", "set_pref"}, {"key", key}, {"int", level}})["ok"], true);
    ASSERT_EQ(game.Send({{"cmd", "set_pref"}, {"key", "PibbleGame_NewHandStr"}, {"string", "[]"}})["ok"], true);
    game.Send({{"cmd", "quit"}});
    ASSERT_EQ(game.Wait(), 0);
}

void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name << " " << fault.ads; }

class AutoplayAdFaults : public testing::TestWithParam<Fault> {};

TEST_P(AutoplayAdFaults, EveryScreenStillLetsThePlayerOn) {
    TempDir dir;
    const bool full = LongRun();
    const int first = full ? 0 : 5;
    const int count = full ? 20 : 1;
    if (!full) StartAt(dir.path(), first);
    ASSERT_FALSE(HasFatalFailure());

    AutoplayRun run(dir.path(), {"--seed", "5", "--levels", std::to_string(count), "--ads", GetParam().ads});
    std::vector<LevelLine> levels;
    std::string all;
    while (std::optional<std::string> line = run.NextLine()) {
        all += *line + "\n";
        if (std::optional<LevelLine> level = ParseLevelLine(*line)) levels.push_back(*level);
    }
    ASSERT_EQ(run.Wait(), 0) << all << run.Tail();
    ASSERT_EQ(static_cast<int>(levels.size()), count) << all;
    for (size_t i = 1; i < levels.size(); ++i)
        EXPECT_GE(levels[i].level, levels[i - 1].level) << "levels never go back\n" << all;
    EXPECT_GE(levels.back().level, full ? 3 : first) << "into the levels that show interstitials\n" << all;
    // The run ends as the next level starts: through every panel after the last result.
    const StoredProgress stored = ReadStore(dir.path());
    EXPECT_GE(stored.selectedLevel, levels.back().level + (levels.back().won ? 1 : 0)) << all;
    EXPECT_GT(stored.maxLevel, levels.back().level) << all;
}

INSTANTIATE_TEST_SUITE_P(, AutoplayAdFaults,
                         testing::Values(Fault{"NeverInitialised", R"({"neverInitialize":true})"},
                                         Fault{"NoFill", R"({"fillRate":0})"},
                                         Fault{"EveryShowFails", R"({"showFailureRate":1})"},
                                         Fault{"SlowLoads", R"({"loadLatency":20})"}),
                         [](const testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
