// Autoplay killed with SIGKILL at random moments and started again on the same data folder, as
// a phone's system ends an app: the store opens every time, the coins and the level never fall
// behind the last write the run reported, and the game goes on. HEAP_LONG=1 kills 30 runs.
#include "AutoplayRun.h"
#include "GameProcess.h"

#include <filesystem>
#include <fstream>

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
        // A kill during the very first start can come before the store is made (a loaded machine
        // takes seconds to get there): nothing was saved, so nothing can be lost.
        if (!after.opened && before.maxLevel == 1 && before.gold == 0 &&
            !std::filesystem::exists(dir.path() + "/prefs.db"))
            continue;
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

// As above, and every time the main file is spoilt after the kill (random bytes, emptied, random
// bytes with its log spoilt too): the next start brings back the last completed level, coins and
// level as the copy made after that level holds them, and the game goes on from there.
TEST(KillAtRandomMoments, ASpoiltStoreAfterEachKillComesBackAtTheLastCompletedLevel) {
    TempDir dir;
    const std::string store = dir.path() + "/prefs.db";
    std::mt19937 random(20270102);
    StoredProgress before;  // a fresh player
    int completedSomewhere = 0;
    for (int i = 0; i < 20; ++i) {
        // Most kills come at any moment of the start or the level; every fourth one waits for a
        // result and comes at a moment of the panels after it, when the level completes and its
        // copy is written. That moment is scaled by how long this machine took to reach the
        // result, so slow and fast machines see the same spread of moments.
        const bool afterResult = i % 4 == 3;
        const double fraction = std::uniform_real_distribution<double>(0.5, 1.5)(random);
        const double early = std::uniform_real_distribution<double>(0.3, 2.0)(random);
        SCOPED_TRACE("run " + std::to_string(i) + (afterResult ? ", killed after its first result"
                                                               : ", killed after " + std::to_string(early) + " s"));
        int results = 0;
        std::string all;
        {
            AutoplayRun run(dir.path(), {"--seed", std::to_string(200 + i)});
            const auto start = std::chrono::steady_clock::now();
            auto until = start + std::chrono::duration<double>(afterResult ? 600.0 : early);
            for (;;) {
                const double left = std::chrono::duration<double>(until - std::chrono::steady_clock::now()).count();
                if (left <= 0) break;
                std::optional<std::string> line = run.NextLine(left);
                if (!line) break;
                all += *line + "\n";
                if (!ParseLevelLine(*line)) continue;
                if (++results == 1 && afterResult) {
                    const auto now = std::chrono::steady_clock::now();
                    until = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>((now - start) * fraction);
                }
            }
            run.Kill();
            EXPECT_EQ(run.Wait(), 128 + SIGKILL) << all << run.Tail();
        }
        // The copy holds the run's last level whose result was dealt with: the one shown last, or
        // the one before when the kill came while its result was still open.
        const StoredProgress copy = ReadStoreFile(store + ".backup");
        const StoredProgress expected = copy.opened ? copy : StoredProgress{};
        EXPECT_LE(expected.games, before.games + results) << all;
        EXPECT_GE(expected.games, before.games + results - 1) << all;
        completedSomewhere += expected.games > before.games;

        switch (i % 3) {
            case 0: std::ofstream(store, std::ios::binary | std::ios::trunc) << std::string(6000, 'x'); break;
            case 1: std::ofstream(store, std::ios::binary | std::ios::trunc); break;
            case 2:
                std::ofstream(store, std::ios::binary | std::ios::trunc) << std::string(9000, '\x5a');
                std::ofstream(store + "-wal", std::ios::binary | std::ios::trunc) << std::string(5000, '\xa5');
                break;
        }
        const RunResult start = RunHeaptrio({"--headless", "--fast", "--frames", "2", "--data-dir", dir.path()});
        ASSERT_EQ(start.exit, 0) << start.output;
        const StoredProgress after = ReadStore(dir.path());
        ASSERT_TRUE(after.opened);
        EXPECT_EQ(after.integrity, "ok");
        EXPECT_EQ(after.gold, expected.gold) << all;
        EXPECT_EQ(after.maxLevel, expected.maxLevel) << all;
        EXPECT_EQ(after.selectedLevel, expected.selectedLevel) << all;
        EXPECT_EQ(after.games, expected.games) << all;
        before = after;
    }
    RecordProperty("completed", completedSomewhere);
    EXPECT_GT(completedSomewhere, 0) << "no run completed a level; the copies were never put to the test";
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        kept += entry.path().filename().string().find(".damaged-") != std::string::npos;
    EXPECT_GE(kept, 13) << "each spoilt file with bytes in it is kept aside";
}

}  // namespace
}  // namespace e2e
