/*
 * Checks the level table from both ends: the shipped asset for its shape and difficulty, and a
 * small made-up asset for the loader's errors and for levels past the last row. Each broken case
 * starts from the small asset, damages one thing and expects a message naming the place. The last
 * test works out which row, countdown and round a level number leads to. All of them run on
 * TableFixture, since loading a table also loads the item templates it names.
 */
#include <gtest/gtest.h>

#include <climits>

#include "BoardFixture.h"
#include "game/board/AssetsDataRandomRewards.h"
#include "game/board/BoardModule.h"

namespace board_test {
namespace {

// Resource roots are cleared and set again for each test, so roots left by another test cannot
// supply files here.
struct TableFixture : ::testing::Test {
    void SetUp() override {
        eng::Resources::ClearRoots();
        eng::Resources::AddRoot(std::string(HEAP_SOURCE_DIR) + "/resources");
        // Needed before a table is loaded: the loader demands an InitialObjectItem on each
        // template's root and rejects the table otherwise.
        RegisterBoardComponents();
    }
};

// Each count is a number of templates, and a template is built three times, so the sum is the
// level's number of triples.
int Triples(const LevelItem& row) {
    int k = 0;
    for (const ModelItem& m : row.Models) k += m.count;
    return k;
}

TEST_F(TableFixture, TheShippedTableStartsWithTheTutorialAndGrowsFromNineToThirtyTriples) {
    std::string error;
    auto table = AssetsDataRandomRewards::Load(AssetsDataRandomRewards::kResourcePath, error);
    ASSERT_TRUE(table) << error;
    // Row 0 is the tutorial and rows 1 to 60 are levels; this also guards the reads of rows 1 and
    // 60 below.
    ASSERT_GE(table->levelItems.size(), 61u);
    const LevelItem& tutorial = table->levelItems[0];
    ASSERT_EQ(tutorial.Models.size(), 3u);
    // Three entries of one template each make the nine items for which the tutorial has its nine
    // fixed points.
    for (const ModelItem& m : tutorial.Models) EXPECT_EQ(m.count, 1);

    // Within one either way, so 8 to 10 triples pass.
    EXPECT_NEAR(Triples(table->levelItems[1]), 9, 1);
    int most = 0;
    for (size_t i = 1; i < table->levelItems.size(); ++i) most = std::max(most, Triples(table->levelItems[i]));
    EXPECT_GE(most, 30);
    // Early levels leave more seconds per triple than late ones.
    const auto perTriple = [&](size_t i) { return float(table->levelItems[i].levelTime) / Triples(table->levelItems[i]); };
    // Compares seconds per triple, not plain countdowns, because later rows also hold more items.
    EXPECT_GT(perTriple(1), 1.8f * perTriple(60));

    int weights = 0;
    for (const RandomRewards_Item& item : table->Items) weights += item.mWeight;
    // A draw runs over SumWeight, so it has to match the real sum of the weights; the loader
    // refuses an asset where the two differ.
    EXPECT_EQ(table->SumWeight, weights);
    EXPECT_FALSE(table->BubbleTable.empty());
}

// A valid little asset; each case breaks one thing.
eng::Json SmallAsset() {
    // The row asks for both templates of its kind, so a single further one is already too many.
    // SumWeight equals the one item's weight.
    return eng::Json::parse(R"({
      "Items": [{"mRewardType": "gold", "mWeight": 3, "mNum": 10}],
      "SumWeight": 3,
      "BubbleTable": [{"mType": "gold", "num": 5, "weight": 1, "RewardSp": "UI/Icons/coin"}],
      "levelItems": [{"level": 0, "levelTime": 60, "SumModelCount": 6, "RewardNum": 0,
                      "Models": [{"modelType": "fruits", "count": 2}]}],
      "ModelTemplate": [{"modelType": "fruits", "GOs": ["Items/fruits/apple", "Items/fruits/pear"]}]
    })");
}

// Holds a plain function pointer, so the lambdas in the table cannot capture anything and change
// nothing but the asset they are handed.
struct BadCase {
    const char* name;
    void (*breakIt)(eng::Json&);
    const char* expected;  // part of the error
};

TEST_F(TableFixture, ABadRecordFailsTheLoadNamingTheFileTheRowAndTheField) {
    const BadCase cases[] = {
        {"zero countdown", [](eng::Json& j) { j["levelItems"][0]["levelTime"] = 0; },
         "levelItems[0]: field \"levelTime\": must be at least 1"},
        {"unknown kind", [](eng::Json& j) { j["levelItems"][0]["Models"][0]["modelType"] = "fruit"; },
         "levelItems[0]: Models[0]: field \"modelType\": no kind is named \"fruit\""},
        {"more templates than the kind has", [](eng::Json& j) { j["levelItems"][0]["Models"][0]["count"] = 3; },
         "levelItems[0]: Models[0]: field \"count\": asks for 3 templates of \"fruits\", which has 2"},
        {"two entries of one kind asking for more than it has together",
         [](eng::Json& j) { j["levelItems"][0]["Models"].push_back({{"modelType", "fruits"}, {"count", 1}}); },
         "Models[1]: field \"count\": asks for 3 templates of \"fruits\", which has 2"},
        {"a kind without templates", [](eng::Json& j) { j["levelItems"][0]["Models"][0]["modelType"] = "car"; },
         "which has 0"},
        {"weights that do not add up", [](eng::Json& j) { j["SumWeight"] = 4; }, "field \"SumWeight\": is 4"},
        {"weights that add up past an int",
         [](eng::Json& j) {
             // Each weight fits an int, but two of them add up to 4000000000, past 2147483647, so
             // the sum has to be taken in a wider type to be reported correctly.
             j["Items"][0]["mWeight"] = 2000000000;
             j["Items"].push_back(j["Items"][0]);
         },
         "Items\": the weights add up to 4000000000, more than a draw can take"},
        {"a countdown past an int", [](eng::Json& j) { j["levelItems"][0]["levelTime"] = 5000000000LL; },
         "field \"levelTime\": must be a whole number from -2147483648 to 2147483647"},
        {"no rows", [](eng::Json& j) { j["levelItems"] = eng::Json::array(); }, "levelItems: must hold at least one row"},
        {"a misspelt field", [](eng::Json& j) { j["levelItems"][0]["leveltime"] = 5; },
         "levelItems[0]: unknown field \"leveltime\""},
        {"a missing template", [](eng::Json& j) { j["ModelTemplate"][0]["GOs"][1] = "Items/fruits/kiwi"; },
         "ModelTemplate[0]: GOs[1]: template \"Items/fruits/kiwi\" could not be loaded"},
        {"a template without an item", [](eng::Json& j) { j["ModelTemplate"][0]["GOs"][1] = "Scenes/MergePuff"; },
         "has no InitialObjectItem on its root"},
        {"an unknown reward", [](eng::Json& j) { j["BubbleTable"][0]["mType"] = "diamonds"; },
         "BubbleTable[0]: field \"mType\": no reward is named \"diamonds\""},
    };
    {
        // The undamaged asset must load; otherwise the failures below could come from the asset
        // itself and not from the one thing broken.
        std::string error;
        ASSERT_TRUE(AssetsDataRandomRewards::FromJson(SmallAsset(), "small.json", error)) << error;
    }
    eng::Log::Capture quiet;  // the missing template logs its own line
    for (const BadCase& c : cases) {
        // A new copy for each case, so that damage does not add up and hide which error was
        // reported.
        eng::Json j = SmallAsset();
        c.breakIt(j);
        std::string error;
        EXPECT_FALSE(AssetsDataRandomRewards::FromJson(j, "small.json", error)) << c.name;
        // Two separate checks: the message names the file it was given, and it contains the place
        // and reason of this case.
        EXPECT_NE(error.find("small.json: "), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
    }
}

TEST_F(TableFixture, PastTheLastRowTheRoadRepeatsFromRowOneEachRoundTenPercentShorterDownToSixty) {
    // Rows 0..3: the tutorial and three levels; the road past them runs 1, 2, 3, 1, 2, 3, ...
    eng::Json j = SmallAsset();
    eng::Json row = j["levelItems"][0];
    // Copies of row 0 with their own countdowns become rows 1 to 3. The 55 is there because nine
    // tenths of it is not a whole number.
    for (int time : {100, 200, 55}) {
        row["levelTime"] = time;
        j["levelItems"].push_back(row);
    }
    j["levelItems"][0]["levelTime"] = 180;
    std::string error;
    auto table = AssetsDataRandomRewards::FromJson(j, "small.json", error);
    ASSERT_TRUE(table) << error;
    struct Case {
        int level, row, time, round;
    };
    // Past the tutorial the round is (level - 1) / 3 and the row (level - 1) % 3 + 1. Level 12 is
    // round 3, row 3: 70 per cent of 55 is 38.5, rounded to 39. The floor is 60 per cent, not 60
    // seconds: level 13 reaches it in round 4 and level 16 stays there. Levels below 0 get the
    // tutorial row. At INT_MAX the round is so large that ten times it would overflow an int, so
    // the shortening has to be limited first.
    const Case cases[] = {
        {0, 0, 180, 0},    {-1, 0, 180, 0},  {1, 1, 100, 0},  {3, 3, 55, 0},
        {4, 1, 90, 1},     {6, 3, 50, 1},    {7, 1, 80, 2},   {12, 3, 39, 3},
        {8, 2, 160, 2},    {13, 1, 60, 4},   {16, 1, 60, 5},  {1000000, 1, 60, 333333},
        {INT_MAX, 1, 60, (INT_MAX - 1) / 3},
    };
    for (const Case& c : cases) {
        const LevelItem got = table->GetLevelTable(c.level);
        const LevelItem& want = table->levelItems[static_cast<size_t>(c.row)];
        EXPECT_EQ(got.levelTime, c.time) << "level " << c.level;
        EXPECT_EQ(got.Models.size(), want.Models.size()) << "level " << c.level;
        EXPECT_EQ(table->RoadRound(c.level), c.round) << "level " << c.level;
    }
    // The shipped table: the first level past it plays row 1, never the tutorial row.
    auto shipped = AssetsDataRandomRewards::Load();
    ASSERT_TRUE(shipped);
    // Rows count from 0, so the number of rows is itself the first level past the table.
    const int rows = static_cast<int>(shipped->levelItems.size());
    // Adding 50 before dividing by 100 rounds to the nearest second: 55 gives (4950 + 50) / 100 =
    // 50, where plain division would give 49.
    EXPECT_EQ(shipped->GetLevelTable(rows).levelTime, (shipped->levelItems[1].levelTime * 90 + 50) / 100);
    EXPECT_EQ(shipped->GetLevelTable(rows).Models.size(), shipped->levelItems[1].Models.size());
}

}  // namespace
}  // namespace board_test
