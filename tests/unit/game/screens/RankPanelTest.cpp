/*
 * Tests the leaderboard from stored values to the text on screen, and the pool of names and
 * avatars behind it. The panel tests write a best score or rank, open the panel through UIManager,
 * let simulated time pass and read the entries back by child name. Reopening within one test keeps
 * the same world and store, which is how they check what is remembered and what changes only when
 * the score rises. The pool tests call RankListData directly, and the last test compares a
 * rendered frame with a reference picture.
 */
#include "game/screens/RankPanel.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <set>

#include "game/screens/RankListData.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/DemoScene.h"
#include "platform/render/Sprite.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/unit/game/screens/MetaPanelFixture.h"
#include "tests/unit/PictureReference.h"

namespace GameMain::Runtime::Testing {
namespace {

// A missing child yields a readable marker instead of a null access, so a failed comparison names
// the child that was not found.
std::string Label(eng::Transform& entry, const char* child) {
    eng::Transform* t = entry.Find(child);
    return t ? t->gameObject()->GetComponent<eng::Text>()->text : "<missing " + std::string(child) + ">";
}

// Text that does not start with a number, the missing marker included, makes stoi throw, which
// fails the test.
int Number(eng::Transform& entry, const char* child) { return std::stoi(Label(entry, child)); }

class RankPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!MetaPanelFixture::PicturesBuilt()) GTEST_SKIP() << "the pictures are not generated (build heap_pictures)";
    }
    // The 0.1 s step is six frames: enough for the panel to start, yet short enough that the
    // column is still far from its resting place, which the scroll test relies on. Null is
    // returned when the panel does not open.
    RankPanel* Open() {
        RankPanel* panel = Qel::UIManager::Instance().OpenCanvas<RankPanel>();
        game.Step(0.1f);
        return panel;
    }
    // Half a second passes so that a following Open meets a panel that has finished closing.
    void Close(RankPanel* panel) {
        Qel::UIManager::Instance().CloseCanvas(panel);
        game.Step(0.5f);
    }
    // Built anew for each test and before SetUp runs, so each test starts with an empty store and
    // the same random seed.
    MetaPanelFixture game;
};

TEST_F(RankPanelTest, TheFirstOpenEverShowsRank99999AndTheStartingScores) {
    RankPanel* panel = Open();
    ASSERT_NE(panel, nullptr) << Qel::UIManager::Instance().LastError();
    ASSERT_EQ(panel->itemList.size(), 8u);

    eng::Transform& self = *panel->selfItem;
    EXPECT_EQ(Label(self, "NameText"), "You") << "the player's own name, in the player's language";
    EXPECT_EQ(Label(self, "RankText"), "99999");
    EXPECT_EQ(Label(self, "ScoreText"), "0");
    EXPECT_NE(self.Find("Picture")->gameObject()->GetComponent<eng::Image>()->spriteAsset(), nullptr);

    for (size_t k = 0; k < panel->itemList.size(); ++k) {
        eng::Transform& entry = *panel->itemList[k];
        SCOPED_TRACE("entry " + std::to_string(k));
        // The entries surround the player's 99999: k = 0 and 1 give 99997 and 99998, then the
        // extra one skips the player's rank, so k = 2 gives 100000 and k = 7 gives 100005.
        EXPECT_EQ(Number(entry, "RankText"), 99997 + static_cast<int>(k) + (k >= 2)) << "no rank shared with the player";
        const int score = Number(entry, "ScoreText");
        // The first two entries have a random part, hence two accepted scores each; the others
        // would fall below the player's 0 and stop at 0.
        if (k == 0) {
            EXPECT_TRUE(score == 40 || score == 50) << score;
        } else if (k == 1) {
            EXPECT_TRUE(score == 20 || score == 30) << score;
        } else {
            EXPECT_EQ(score, 0);
        }
        EXPECT_FALSE(Label(entry, "NameText").empty());
    }
    // Nothing rose, so nothing was synchronised; the name and avatar were drawn and kept.
    EXPECT_EQ(RankPanel::selfRank(), 99999);
    EXPECT_EQ(RankPanel::TotalRankScore(), 0);
    EXPECT_GE(RankPanel::selfNameIndex(), 0);
    EXPECT_GE(RankPanel::selfPicIndex(), 0);
    EXPECT_LT(RankPanel::selfPicIndex(), static_cast<int>(panel->rankListData->picList.size()));
}

TEST_F(RankPanelTest, TheNeighboursScoresFollowTheSynchronisedScore) {
    struct Case {
        int T, k, c, score;
    };
    // B = 120 for T = 1234; below entry 1 the scores never go under 0.
    for (const Case& c : {Case{1234, 0, 4, 1394}, Case{1234, 0, 5, 1404}, Case{1234, 1, 2, 1374}, Case{1234, 1, 3, 1384},
                          Case{1234, 2, 0, 1104}, Case{1234, 3, 0, 1094}, Case{1234, 7, 0, 1054}, Case{99, 0, 4, 139},
                          Case{99, 2, 0, 89}, Case{15, 3, 0, 0}, Case{0, 5, 0, 0}}) {
        // The random part `c` is passed in by hand, so each result is exact. For T = 1234, entry 0
        // with c = 4 gives 1234 + 120 + 40 = 1394, and entry 2 gives 1234 - 120 - 10 = 1104. For T
        // = 15, entry 3 would come to -5 and is held at 0.
        EXPECT_EQ(RankPanel::EntryScore(c.T, c.k, c.c), c.score) << "T " << c.T << ", entry " << c.k;
    }

    ValueData::SetMaxScore(1234);
    RankPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    // In the panel `c` is drawn, so entries 0 and 1 may show either of two scores, while entries 2
    // and 3 have one possible value.
    const std::vector<std::set<int>> allowed = {{1394, 1404}, {1374, 1384}, {1104}, {1094}};
    for (size_t k = 0; k < allowed.size(); ++k) {
        EXPECT_TRUE(allowed[k].count(Number(*panel->itemList[k], "ScoreText"))) << "entry " << k;
    }
    EXPECT_EQ(Label(*panel->selfItem, "ScoreText"), "1234");
}

TEST_F(RankPanelTest, ABestScoreRiseImprovesTheRankByAnAmountThatGrowsWithTheRise) {
    std::set<int> seen;
    // With an even draw, 400 tries leave practically no chance of missing one of nine values, so a
    // smaller set points to a wrong range.
    for (int i = 0; i < 400; ++i) {
        const int drop = RankPanel::RankDrop(100);
        ASSERT_GE(drop, 1);
        ASSERT_LE(drop, 9);
        seen.insert(drop);
    }
    EXPECT_EQ(seen.size(), 9u) << "every gain from 1 to 9 is drawn";
    // A rise under 20 leaves no range to draw from: the player still climbs exactly one place.
    for (int d : {1, 9, 10, 19, 20}) EXPECT_EQ(RankPanel::RankDrop(d), 1) << "rise " << d;

    // This first open settles the rank at 99999 with a synchronised score of 0, so the 100 set
    // next counts as a rise of 100 and the rank must land between 99990 and 99998.
    RankPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    Close(panel);
    ValueData::SetMaxScore(100);
    Open();
    const int rank = RankPanel::selfRank();
    EXPECT_GE(rank, 99999 - 9);
    EXPECT_LE(rank, 99999 - 1);
    EXPECT_EQ(RankPanel::TotalRankScore(), 100);
    // `panel` comes from the first open; reading it here relies on UIManager reopening the same
    // object after a close.
    EXPECT_EQ(Number(*panel->selfItem, "RankText"), rank);
    EXPECT_EQ(Number(*panel->itemList[2], "RankText"), rank + 1) << "the first neighbour below the player";

    // Opening again without a rise changes nothing.
    Close(panel);
    Open();
    EXPECT_EQ(RankPanel::selfRank(), rank);
}

TEST_F(RankPanelTest, TheNameAndAvatarAreDrawnOnceAndRanksAreNotClamped) {
    // Written before the first open so the panel starts from rank 1. The two entries above then
    // get 1 - 2 = -1 and 0, and the first one below gets 2.
    eng::Prefs::SetInt(RankPanel::kSelfRankKey, 1);
    RankPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    const int name = RankPanel::selfNameIndex(), picture = RankPanel::selfPicIndex();
    EXPECT_EQ(Number(*panel->itemList[0], "RankText"), -1);
    EXPECT_EQ(Number(*panel->itemList[1], "RankText"), 0);
    EXPECT_EQ(Number(*panel->itemList[2], "RankText"), 2);
    Close(panel);
    // Repeated opens would very likely change the name or avatar index if either were drawn again.
    for (int i = 0; i < 5; ++i) {
        Open();
        Close(panel);
    }
    EXPECT_EQ(RankPanel::selfNameIndex(), name);
    EXPECT_EQ(RankPanel::selfPicIndex(), picture);
    EXPECT_EQ(Label(*panel->selfItem, "NameText"), "You");
}

TEST_F(RankPanelTest, TheColumnScrollsUpIntoPlaceOnEveryOpenAndTheButtonCloses) {
    RankPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    const float origin = panel->originY;
    EXPECT_LT(origin, RankPanel::kScrollY);
    game.Step(2.0f);
    EXPECT_NEAR(panel->ListTrans->localPosition().y, RankPanel::kScrollY, 0.01f);

    game.Tap(panel->getBtn->transform());
    game.Step(0.5f);
    EXPECT_FALSE(panel->isOpen);

    Open();
    // Read just after Open's 0.1 s, when the column must still be more than 100 units short; a
    // column left where the last scroll ended would fail.
    EXPECT_LT(panel->ListTrans->localPosition().y, RankPanel::kScrollY - 100) << "starts from the bottom again";
    game.Step(2.0f);
    EXPECT_NEAR(panel->ListTrans->localPosition().y, RankPanel::kScrollY, 0.01f);
}

TEST(RankListData, ThePoolHoldsManyNamesAndAvatarsThatAllLoad) {
    if (!MetaPanelFixture::PicturesBuilt()) GTEST_SKIP() << "the pictures are not generated (build heap_pictures)";
    MetaPanelFixture game;
    // Capture starts after the world is built, so only messages logged from here on are counted.
    eng::Log::Capture log;
    std::shared_ptr<RankListData> data = RankListData::Load();
    EXPECT_GE(data->nameList.size(), 40u);
    EXPECT_GE(data->picList.size(), 12u);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
    // A set drops duplicates, so equal sizes mean that no name occurs twice.
    EXPECT_EQ(std::set<std::string>(data->nameList.begin(), data->nameList.end()).size(), data->nameList.size());
}

TEST(RankListData, AnEmptyPoolIsReportedAndLeavesTheEntriesNameless) {
    RankListData empty;
    EXPECT_EQ(empty.RandomName(), "");
    EXPECT_EQ(empty.RandomPic(), nullptr);
    eng::Log::Capture log;
    std::shared_ptr<RankListData> missing = RankListData::Load("NoSuchRankList");
    EXPECT_TRUE(missing->nameList.empty());
    EXPECT_GE(log.Count(eng::LogLevel::Error), 1);
}

TEST(RankListData, AFileOfTheWrongShapeIsReportedWithItsName) {
    // The process id keeps test processes running side by side from sharing the folder.
    const auto dir = std::filesystem::temp_directory_path() / ("heap_rank_list_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // With the other roots gone, the file written below is the only RankListData.json that can be
    // found.
    eng::Resources::ClearRoots();
    eng::Resources::AddRoot(dir.string());
    const std::string file = (dir / "RankListData.json").string();
    // One text has an array at the top level, the other an object whose nameList is a string
    // instead of a list.
    for (const char* text : {"[1, 2]", R"({"nameList": "Aiko", "picList": []})"}) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // Load reads it; opening it again replaces the previous case.
        std::ofstream(file) << text;
        eng::Log::Capture log;
        std::shared_ptr<RankListData> data = RankListData::Load();
        EXPECT_TRUE(data->nameList.empty()) << text;
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, file + ": ")) << text;
    }
    eng::Resources::ClearRoots();
    std::filesystem::remove_all(dir);
}

TEST(RankPanelPicture, TheLeaderboardRendersToPng) {
    if (!MetaPanelFixture::PicturesBuilt()) GTEST_SKIP() << "the pictures are not generated (build heap_pictures)";
    MetaPanelFixture game(true, 540, 960);
    // `pixels` stays false when the hidden window or its GL context cannot be made, and Picture
    // would then return an empty path.
    if (!game.pixels) GTEST_SKIP() << "no GL ES context";
    eng::BuildRenderDemo(*game.world);  // something behind the panel, as in play
    ValueData::SetMaxScore(1234);
    ASSERT_NE(Qel::UIManager::Instance().OpenCanvas<RankPanel>(), nullptr);
    // Longer than the 2 s the scroll test allows, so the column is at rest in the frame that is
    // kept.
    game.Step(2.5f);
    const std::string path = game.Picture("heap_rank_panel");
    EXPECT_TRUE(heap_test::MatchesReferencePicture(path, "rank_panel"));
}

}  // namespace
}  // namespace GameMain::Runtime::Testing
