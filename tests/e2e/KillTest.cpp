// Autoplay killed with SIGKILL at random moments and started again on the same data folder, as
// a phone's system ends an app: the store opens every time, the coins and the level never fall
// behind the last write the run reported, and the game goes on. HEAP_LONG=1 kills 30 runs.
#include "AutoplayRun.h"
#include "GameProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <random>
#include <string>

namespace e2e {
namespace {

TEST(KillAtRandomMoments, TheStoreAlwaysOpensProgressNeverGoesBackAndTheGameGoesOn) {
    TempDir dir;
    const int runs = LongRun() ? 30 : 4;
    const double longest = LongRun() ? 12.0 : 4.0;  // wall seconds before the kill
    std::mt19937 random(20240607);
    StoredProgress before;  // a fresh player: no coins, level 1
    for (int i = 0; i < runs; ++i) {
        const double killAfter = std::uniform_real_distribution<double>(0.5, longest)(random);
        SCOPED_TRACE("run " + std::to_string(i) + ", killed after " + std::to_string(killAfter) + " s");
        // What this run has reported: coins and levels it saw stored (a purchase is announced first).
        double coins = before.gold;
        int level = before.maxLevel;
        std::string all;
        {
            AutoplayRun run(dir.path(), {"--seed", std::to_string(100 + i)});
            const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(killAfter);
            for (;;) {
                const double left = std::chrono::duration<double>(until - std::chrono::steady_clock::now()).count();
                if (left <= 0) break;
                std::optional<std::string> line = run.NextLine(left);
                if (!line) {
                    ASSERT_FALSE(run.ended()) << "the run ended by itself\n" << all << run.Tail();
                    break;
                }
                all += *line + "\n";
                if (std::optional<LevelLine> l = ParseLevelLine(*line)) {
                    coins = l->coins;
                    level = std::max(level, l->level);
                } else if (line->rfind("buy coins=", 0) == 0) {
                    coins = std::atof(line->c_str() + 10);
                }
            }
            run.Kill();
            EXPECT_EQ(run.Wait(), 128 + SIGKILL) << all << run.Tail();
        }
        const StoredProgress after = ReadStore(dir.path());
        ASSERT_TRUE(after.opened) << all;
        EXPECT_EQ(after.integrity, "ok") << all;
        EXPECT_GE(after.maxLevel, before.maxLevel) << all;
        EXPECT_GE(after.maxLevel, level) << "a level played is a level reached\n" << all;
        EXPECT_GE(after.gold + 0.5, coins) << all;  // lines round to whole coins
        before = after;
    }

    AutoplayRun last(dir.path(), {"--seed", "1", "--levels", "1"});
    std::string all;
    int levels = 0;
    while (std::optional<std::string> line = last.NextLine()) {
        all += *line + "\n";
        levels += ParseLevelLine(*line).has_value();
    }
    EXPECT_EQ(last.Wait(), 0) << all << last.Tail();
    EXPECT_EQ(levels, 1) << "after every kill the game still plays a level to its end\n" << all;
    const StoredProgress end = ReadStore(dir.path());
    EXPECT_GE(end.maxLevel, before.maxLevel);
}

}  // namespace
}  // namespace e2e
