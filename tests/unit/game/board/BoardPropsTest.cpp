/*
 * Checks the board calls behind the props: OnExplodeClick, OnRefreshPosClick and FindThreeGo.
 * Items are first moved to the fake tray with ClickModelUp, which takes them out of ResidueItem
 * but leaves them in AllObjectItems. Much of what is checked rests on that difference: exploding
 * and shuffling deal with the items still on the board, while FindThreeGo also offers those in the
 * tray.
 */
#include <gtest/gtest.h>

#include <map>

#include "BoardFixture.h"
#include "platform/render/ParticleSystem.h"

namespace board_test {
namespace {

int CountKind(const std::vector<InitialObjectItem*>& items, const std::string& kind) {
    return static_cast<int>(std::count_if(items.begin(), items.end(), [&](auto* i) { return i->ModelName() == kind; }));
}

TEST(AutoMatch, ExplodesWhatTheTrayDidNotGiveUpOfTheKindWithOnePuffEach) {
    // A kind has three items here, so with 0, 1 or 2 given to the tray the board must explode 3, 2
    // or 1.
    for (int given : {0, 1, 2}) {
        BoardFixture f;
        f.Start(1);
        f.Frames(1);
        const std::string kind = f.board->ResidueItem.front()->ModelName();
        // The tray takes `given` items of the kind first.
        int taken = 0;
        // Residue returns a copy, so the click may shorten the board's list during the loop.
        for (InitialObjectItem* item : f.Residue())
            if (item->ModelName() == kind && taken < given) {
                f.board->ClickModelUp(item);
                ++taken;
            }
        const size_t live = f.board->AllObjectItems.size();
        ASSERT_EQ(CountKind(f.Residue(), kind), 3 - given);
        // With nothing given, no kind is named, and the board is expected to choose that of its
        // first remaining item, which is how kind was picked above.
        f.board->OnExplodeClick(given == 0 ? std::string() : kind, given);
        EXPECT_EQ(CountKind(f.Residue(), kind), 0) << given;
        EXPECT_EQ(f.board->AllObjectItems.size(), live - static_cast<size_t>(3 - given)) << given;
        EXPECT_EQ(eng::Scene::FindObjectsOfType<eng::ParticleSystem>().size(), static_cast<size_t>(3 - given)) << given;
        // The puffs remove themselves, and none may be left after 66 frames.
        f.Seconds(1.1f);
        EXPECT_TRUE(eng::Scene::FindObjectsOfType<eng::ParticleSystem>().empty()) << given;
    }
}

TEST(AutoMatch, OnTheLastTripleWinsTheLevel) {
    BoardFixture f;
    // One template makes one triple, so a single call clears the level.
    f.game->TableLevel->levelItems[2].Models = {{ModelType::ball, 1}};
    f.Start(2);
    ASSERT_EQ(f.board->AllObjectItems.size(), 3u);
    f.board->OnExplodeClick("", 0);
    EXPECT_EQ(f.game->gameState.Var(), GameState::Over);
    EXPECT_TRUE(f.board->ResidueItem.empty());
    f.board->OnExplodeClick("", 0);  // nothing left: nothing happens
}

TEST(Shuffle, ThrowsTheBoardItemsBackToTheGridOneUnitHigherEveryTwentyNineItems) {
    BoardFixture f;
    f.game->TableLevel->levelItems[4].Models = {{ModelType::animal, 4}, {ModelType::car, 4}, {ModelType::fish, 4},
                                               {ModelType::ball, 4}, {ModelType::food, 4}};
    f.Start(4);
    f.Seconds(2.0f);
    // One item already in the tray stays where the tray put it.
    InitialObjectItem* inTray = f.Residue().back();
    f.board->ClickModelUp(inTray);
    // Read after the click, so that a shuffle which moved the tray's item would show.
    const Vec3 trayPlace = inTray->transform().position();
    f.board->OnRefreshPosClick();
    const float gridY = f.board->GenerateInitPossPoints()[0].y;
    const auto residue = f.Residue();
    // Of the 60 items one is in the tray. The other 59 are numbered afresh: 0 to 28 at grid
    // height, 29 to 57 one unit up, and 58 two up.
    ASSERT_EQ(residue.size(), 59u);
    for (size_t i = 0; i < residue.size(); ++i)
        EXPECT_FLOAT_EQ(residue[i]->transform().position().y, gridY + static_cast<float>(i / 29)) << i;
    EXPECT_EQ(inTray->transform().position(), trayPlace);
}

TEST(Shuffle, OnTheTutorialLevelMovesItemsWithoutAPush) {
    eng::Log::Capture log;
    BoardFixture f(/*tutorialPending=*/true);
    f.Start(1);
    f.Seconds(2.0f);
    std::vector<Vec3> before;
    // Taken just before the shuffle with no frame in between, so any difference could only come
    // from the shuffle.
    for (InitialObjectItem* item : f.Residue()) before.push_back(item->body()->velocity());
    f.board->OnRefreshPosClick();
    // Moved, but the velocities are exactly what they were: no impulse.
    const auto items = f.Residue();
    for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i]->body()->velocity(), before[i]) << i;
}

TEST(FindThreeGo, OffersEveryLiveItemOfTheFirstItemsKindTrayItemsIncluded) {
    BoardFixture f;
    f.Start(1);
    auto* first = f.board->AllObjectItems.front()->GetComponent<InitialObjectItem>();
    f.board->ClickModelUp(first);
    // The click above has already put one item in this list, which would otherwise make four.
    f.tray.offered.clear();
    f.board->FindThreeGo();
    ASSERT_EQ(f.tray.offered.size(), 3u);
    for (InitialObjectItem* item : f.tray.offered) EXPECT_EQ(item->ModelName(), first->ModelName());
}

}  // namespace
}  // namespace board_test
