/*
 * Checks the reward assets from two sides: the shipped files must load with sensible contents, and
 * JSON holding one bad field must make from_json throw a message that points at the fault. The
 * loading test reads through the resource roots the fixture sets up, and LastError explains a null
 * result. The refusal tests parse strings in memory, so they can try faults the shipped files do
 * not have.
 */
#include "game/rewards/AssetDataDailConfig.h"

#include <gtest/gtest.h>

#include "game/rewards/AssetsCloseAnAccount.h"
#include "game/rewards/BalloonPanelConfig.h"
#include "platform/core/Resources.h"
#include "platform/log/Log.h"

namespace GameMain::Runtime::test {
namespace {

class RewardAssets : public ::testing::Test {
protected:
    void SetUp() override {
        // The roots and the loaded assets are shared by the whole process, so both are emptied
        // first; a copy cached by an earlier test could otherwise answer Load.
        eng::Resources::ClearRoots();
        eng::Resources::UnloadAll();
        eng::Resources::AddRoot(std::string(HEAP_SOURCE_DIR) + "/resources");
    }
    void TearDown() override {
        eng::Resources::UnloadAll();
        eng::Resources::ClearRoots();
    }
};

TEST_F(RewardAssets, TheShippedResultWheelAndBalloonAssetsLoad) {
    auto result = AssetsCloseAnAccount::Load();
    ASSERT_NE(result, nullptr) << eng::Resources::LastError();
    EXPECT_GT(result->HaploidReward, 0);
    auto wheel = AssetDataDailConfig::Load();
    ASSERT_NE(wheel, nullptr) << eng::Resources::LastError();
    EXPECT_EQ(wheel->list.size(), 12u) << "one reward per slot of the wheel";
    for (const AssetDataDailConfigData& row : wheel->list) EXPECT_NE(row.rewardType, RewardType::empty);
    auto balloon = BalloonPanelConfig::Load();
    ASSERT_NE(balloon, nullptr) << eng::Resources::LastError();
    EXPECT_FALSE(balloon->list.empty());
}

TEST_F(RewardAssets, ABadRowIsRefusedNamingItsField) {
    // Each row breaks one field and leaves the others good, so the message can blame just that
    // one. 4294967297 is 2^32 + 1: cut to 32 bits it would become 1, so the range has to be
    // checked before narrowing.
    const struct {
        const char* text;
        const char* names;
    } cases[] = {
        {R"({"list": [{"rewardType": "gold", "value": 5, "weight": -1}]})", "weight"},
        {R"({"list": [{"rewardType": "gems", "value": 5, "weight": 1}]})", "rewardType"},
        {R"({"list": [{"rewardType": "gold", "weight": 1}]})", "value"},
        {R"({"list": [{"rewardType": 4294967297, "value": 5, "weight": 1}]})", "rewardType"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        AssetDataDailConfig asset;
        try {
            from_json(eng::Json::parse(c.text), asset);
            ADD_FAILURE() << "accepted";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.names), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("list[0]"), std::string::npos) << e.what();
        }
    }
}

TEST_F(RewardAssets, TheResultAssetsMultipliersMustBeWholeNumbersThatFitAnInt) {
    // 1e30 is whole but far beyond an int, and 2.5 is in range but not whole; both must end in the
    // same message.
    for (const char* row : {R"({"Rate": 1e30, "Multiple": 2})", R"({"Rate": 50, "Multiple": 2.5})"}) {
        AssetsCloseAnAccount asset;
        const std::string text = std::string(R"({"HaploidReward": 10, "WinItem": [)") + row + "]}";
        try {
            from_json(eng::Json::parse(text), asset);
            ADD_FAILURE() << "accepted " << row;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find("must be a whole number from"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace GameMain::Runtime::test
