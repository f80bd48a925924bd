/*
 * Starts levels on a real board and checks what comes out: how many items and of which kinds,
 * where they lie, the body and scale they carry, and how they leave again. A test that needs its
 * own row writes it through SetRow before Start, so that the build uses it. Most checks then walk
 * AllObjectItems, the items of the level in the order they were made, or ResidueItem, those still
 * on the board. The template test starts no level and steps frames, because it watches work done
 * ahead of the first build.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "BoardFixture.h"
#include "platform/mesh/Mesh.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Highlighter.h"

namespace board_test {
namespace {

// Replaces row `level` of the controller's table.
void SetRow(BoardFixture& f, int level, std::vector<ModelItem> models) {
    // Only the models change: the row keeps its countdown and reward count. The level must name a
    // row that exists in the table.
    LevelItem& row = f.game->TableLevel->levelItems[static_cast<size_t>(level)];
    row.Models = std::move(models);
}

// Compares x and z but not height, because items past the first pass of the grid lie higher and
// the tutorial's lie lower. The tolerance absorbs float rounding.
bool IsGridPoint(const InitialObjectManager& board, Vec3 p) {
    for (const Vec3& g : board.GenerateInitPossPoints())
        if (std::fabs(g.x - p.x) < 1e-4f && std::fabs(g.z - p.z) < 1e-4f) return true;
    return false;
}

TEST(BoardGeneration, EntriesWhoseCountsAddUpToKGiveThreeKItemsAndKKindNamesThreeTimesEach) {
    BoardFixture f;
    // The counts give K = 2 + 1 + 3 + 0 = 6 templates, and three items of each make 18. The cap
    // entry with count 0 must add neither an item nor a name.
    SetRow(f, 3, {{ModelType::animal, 2}, {ModelType::car, 1}, {ModelType::fish, 3}, {ModelType::cap, 0}});
    f.Start(3);
    ASSERT_EQ(f.board->AllObjectItems.size(), 18u);
    ASSERT_EQ(f.board->ResidueItem.size(), 18u);
    std::map<std::string, int> names;
    for (InitialObjectItem* item : f.Residue()) ++names[item->ModelName()];
    EXPECT_EQ(names.size(), 6u);
    // Six names with three items each is what makes the level solvable in threes; a template drawn
    // twice would show up here as a count of 6.
    for (const auto& [name, count] : names) {
        EXPECT_EQ(count, 3) << name;
        EXPECT_TRUE(name.starts_with("animal") || name.starts_with("car") || name.starts_with("fish")) << name;
    }
}

TEST(BoardGeneration, ARowMadeInCodeThatAsksForMoreTemplatesThanAKindHasBuildsWhatThereIsInsteadOfHanging) {
    BoardFixture f;
    // Two entries share one kind of four templates: the first takes 3, the second finds 1 left of
    // the 3 it wants, so (3 + 1) * 3 = 12 items are built.
    SetRow(f, 3, {{ModelType::animal, 3}, {ModelType::animal, 3}});
    // Must exist before Start, since the error is logged during the build.
    eng::Log::Capture log;
    f.Start(3);
    EXPECT_EQ(f.board->AllObjectItems.size(), 12u);  // the kind's four templates, three items each
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "asks for 3 more templates of animal, which has 1 left"));
}

TEST(BoardGeneration, PastThirtyItemsTheGridIsReusedOneAndTwoUnitsHigher) {
    BoardFixture f;
    // Five kinds of four templates are 20 triples, or 60 items, twice what the 30 grid points
    // hold.
    SetRow(f, 4, {{ModelType::animal, 4}, {ModelType::car, 4}, {ModelType::fish, 4}, {ModelType::ball, 4},
                  {ModelType::food, 4}});
    f.Start(4);
    ASSERT_EQ(f.board->AllObjectItems.size(), 60u);
    const float gridY = f.board->GenerateInitPossPoints()[0].y;
    std::map<std::pair<int, int>, int> firstThirty;
    for (size_t n = 0; n < 60; ++n) {
        const Vec3 p = f.board->AllObjectItems[n]->transform().position();
        EXPECT_TRUE(IsGridPoint(*f.board, p)) << n;
        // The division is in whole numbers: items 0 to 28 lie at grid height, 29 to 57 one unit
        // up, 58 and 59 two units up. So item 29, the last of the first pass over the points, is
        // already raised.
        EXPECT_FLOAT_EQ(p.y, gridY + static_cast<float>(n / 29)) << n;
        // Coordinates become whole hundredths, so that equal points give equal map keys despite
        // float noise.
        if (n < 30) ++firstThirty[{int(std::lround(p.x * 100)), int(std::lround(p.z * 100))}];
    }
    EXPECT_EQ(firstThirty.size(), 30u);  // each point once before the list is refilled
}

TEST(BoardGeneration, TheTutorialUsesTheNineMiddlePointsInOrderHalfAUnitLowerWithoutAPush) {
    eng::Log::Capture log;  // the tutorial panel is not in this scene's registry
    BoardFixture f(/*tutorialPending=*/true);
    f.Start(5);
    // Level 5 was asked for, but a pending tutorial takes over and level 0 is played.
    EXPECT_EQ(ValueData::CurrentSelectedLevel(), 0);
    ASSERT_EQ(f.board->ResidueItem.size(), 9u);
    // Three runs of grid indices, each stepping by 6 and starting one later than the run before:
    // 8, 14, 20, then 9, 15, 21, then 10, 16, 22.
    const int order[9] = {8, 14, 20, 9, 15, 21, 10, 16, 22};
    for (size_t n = 0; n < 9; ++n) {
        const Vec3 grid = f.board->GenerateInitPossPoints()[static_cast<size_t>(order[n])];
        const InitialObjectItem* item = f.board->ResidueItem[n].Get();
        EXPECT_EQ(item->transform().position(), (Vec3{grid.x, grid.y - 0.5f, grid.z})) << n;
        EXPECT_EQ(item->body()->velocity(), Vec3(0.0f)) << n;
    }
}

TEST(BoardGeneration, ItemsOfAnOrdinaryLevelArePushedTowardsTheGatherPoint) {
    BoardFixture f;
    f.Start(2);
    const Vec3 gather = f.board->GatherPoint();
    for (InitialObjectItem* item : f.Residue()) {
        const Vec3 p = item->transform().position();
        // Height is left out, so the expected push is purely horizontal. An item exactly over the
        // gather point would have no direction to normalise.
        const Vec3 toward = glm::normalize(Vec3{gather.x - p.x, 0, gather.z - p.z});
        EXPECT_NEAR(glm::length(item->body()->velocity()), 2.5f, 1e-3f);  // impulse 0.5 on mass 0.2
        // The dot product with a unit vector is the speed along it; more than 2.49 out of 2.5
        // keeps the push within about five degrees of the gather point.
        EXPECT_GT(glm::dot(item->body()->velocity(), toward), 2.49f);
    }
}

TEST(BoardGeneration, EveryItemGetsAConvexBodyWithTheItemMassDragAndOutline) {
    BoardFixture f;
    f.Start(1);
    for (InitialObjectItem* item : f.Residue()) {
        ASSERT_TRUE(item->body());
        EXPECT_FLOAT_EQ(item->body()->mass(), 0.2f);
        EXPECT_FLOAT_EQ(item->body()->drag(), 8.0f);
        // Continuous detection sweeps a moving body, so a fast item is not carried through a thin
        // wall between two steps.
        EXPECT_EQ(item->body()->collisionDetectionMode(), eng::CollisionDetectionMode::Continuous);
        auto* collider = item->GetComponent<eng::MeshCollider>();
        ASSERT_TRUE(collider && collider->sharedMesh());
        EXPECT_TRUE(collider->convex());
        EXPECT_TRUE(item->highlight());
        // Picking depends on this layer: PickingTest shows that an item moved to layer 0 cannot be
        // lifted.
        EXPECT_EQ(item->gameObject()->layer(), 8);
        // Every model is larger than 0.9 across: the fixed large-item scales.
        EXPECT_FLOAT_EQ(item->InitScale, 1.2f);
        EXPECT_FLOAT_EQ(item->minScale, 0.6f);
        EXPECT_EQ(item->transform().localScale(), Vec3(1.2f));
    }
}

TEST(BoardGeneration, BeforeAnyLevelEveryTemplatesMeshIsBuiltAheadOneTemplateAFrame) {
    BoardFixture f;
    size_t templates = 0;
    for (const auto& kind : f.board->assetsDataRandomRewards->ModelTemplate) templates += kind.GOs.size();
    ASSERT_GT(templates, 0u);
    // Counts templates whose mesh is already in the resource cache, looked up by the mesh path of
    // each template's filter.
    auto built = [&] {
        size_t n = 0;
        for (const auto& kind : f.board->assetsDataRandomRewards->ModelTemplate)
            for (const auto& go : kind.GOs)
                if (eng::Resources::Cached<eng::Mesh>(go.asset->GetComponent<eng::MeshFilter>()->meshPath())) ++n;
        return n;
    };
    f.Frames(1);
    EXPECT_LT(built(), templates) << "one template a frame, not all at once";
    // With the frame above this makes one frame more than there are templates, enough at one
    // template a frame.
    f.Frames(static_cast<int>(templates));
    EXPECT_EQ(built(), templates);
}

TEST(BoardGeneration, ARestartLeavesNothingOfTheOldLevel) {
    BoardFixture f;
    f.Start(6);
    f.Seconds(0.5f);
    // Refs rather than raw pointers, because they turn false once their object is destroyed and
    // can be tested afterwards.
    std::vector<eng::Ref<eng::SceneObject>> old(f.board->AllObjectItems.begin(), f.board->AllObjectItems.end());
    // The reset comes before the new start, the same order in which the game goes from one level
    // to the next.
    EventManager::Instance()->ResetLevelData.Raise();
    f.game->StarGame();
    f.Frames(2);
    for (const auto& r : old) EXPECT_FALSE(r);
    // Searches the whole scene, so it also finds an old item that was dropped from the lists but
    // never destroyed.
    const auto live = eng::Scene::FindObjectsOfType<InitialObjectItem>();
    EXPECT_EQ(live.size(), f.board->AllObjectItems.size());
    EXPECT_EQ(f.board->ResidueItem.size(), f.board->AllObjectItems.size());
    EXPECT_FALSE(f.board->CurrentSelected);
}

TEST(BoardGeneration, RemovingTheLastLiveItemWinsAndAStrangerChangesNothing) {
    BoardFixture f;
    f.Start(1);
    eng::SceneObject* stranger = eng::SceneObject::Create("Stranger");
    const size_t count = f.board->AllObjectItems.size();
    f.board->RemoveModelItem(stranger);
    EXPECT_EQ(f.board->AllObjectItems.size(), count);
    // Removal shrinks AllObjectItems, so the pointers are copied out first instead of walking the
    // list while it changes.
    std::vector<eng::SceneObject*> items;
    for (const auto& r : f.board->AllObjectItems) items.push_back(r.Get());
    // Stops one short of the end: with a single item left the level must still be underway, and
    // removing that one ends it as a win.
    for (size_t i = 0; i + 1 < items.size(); ++i) f.board->RemoveModelItem(items[i]);
    EXPECT_EQ(f.game->gameState.Var(), GameState::Underway);
    f.board->RemoveModelItem(items.back());
    EXPECT_EQ(f.game->gameState.Var(), GameState::Over);
    EXPECT_TRUE(Game::IsGameWin);
}

TEST(BoardGeneration, EveryThirdInstanceMarksItsKindOnceUpToTheRowsRewardsAndAPickTakesTheMark) {
    BoardFixture f;
    // A stale mark is planted before the start, to show that building a level clears the marks of
    // the one before.
    f.board->reawardNames = {"left from an earlier level"};
    f.Start(1);
    std::set<std::string> marked(f.board->reawardNames.begin(), f.board->reawardNames.end());
    // A set drops duplicates, so equal sizes mean that no kind was marked twice.
    EXPECT_EQ(marked.size(), f.board->reawardNames.size());
    EXPECT_FALSE(marked.count("left from an earlier level"));
    EXPECT_LE(static_cast<int>(marked.size()), f.game->GetLevelTable(1).RewardNum);
    const std::string first = f.board->ResidueItem[0]->ModelName();
    EXPECT_TRUE(marked.count(first));
    // Asking also takes the mark away, so the same question answers true once and false from then
    // on.
    EXPECT_TRUE(f.board->JuageIsReawrdObject(first));
    EXPECT_FALSE(f.board->JuageIsReawrdObject(first));
}

}  // namespace
}  // namespace board_test
