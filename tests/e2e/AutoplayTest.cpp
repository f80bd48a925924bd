// `heaptrio --autoplay` on a fresh data folder with ads that fill: the guided first level, then
// levels played through every panel on the way (one of them lost on purpose); each result
// prints a line, and the store keeps the progress.
#include "AutoplayRun.h"
#include "GameProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace e2e {
namespace {

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

TEST(Autoplay, AFreshPlayerIsPlayedThroughTheGuidedLevelAndOnAndTheStoreKeepsTheProgress) {
    TempDir dir;
    AutoplayRun run(dir.path(), {"--seed", "7", "--levels", "3"});
    std::vector<LevelLine> levels;
    while (std::optional<std::string> line = run.NextLine())
        if (std::optional<LevelLine> level = ParseLevelLine(*line)) levels.push_back(*level);
    ASSERT_EQ(run.Wait(), 0) << Joined(run.lines()) << run.Tail();
    ASSERT_EQ(levels.size(), 3u) << Joined(run.lines());

    EXPECT_EQ(levels[0].level, 0) << "the guided level comes first";
    EXPECT_TRUE(levels[0].won);
    EXPECT_EQ(levels[1].level, 1);
    EXPECT_TRUE(levels[1].won);
    EXPECT_GT(levels[1].score, 0);
    EXPECT_EQ(levels[2].level, 2);
    EXPECT_FALSE(levels[2].won) << "the third level is lost on purpose";
    for (size_t i = 0; i < levels.size(); ++i) {
        EXPECT_GT(levels[i].seconds, 0) << i;
        if (i > 0) {
            EXPECT_GT(levels[i].coins, levels[i - 1].coins) << "won levels pay; nothing was bought";
        }
    }

    const StoredProgress stored = ReadStore(dir.path());
    ASSERT_TRUE(stored.opened);
    EXPECT_EQ(stored.integrity, "ok");
    EXPECT_EQ(stored.maxLevel, 3) << "two levels won after the guided one";
    EXPECT_EQ(stored.selectedLevel, 2) << "the lost level is the one to play again";
    EXPECT_GE(stored.gold, levels[2].coins) << "the run ends as the retry starts, after any video pay-out";
}

}  // namespace
}  // namespace e2e
