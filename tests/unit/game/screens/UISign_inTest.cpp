/*
 * Checks the daily task panel, from the count a player has reached to the label, colour and button
 * of a row, and on to the paid reward. Tests write counts into the stored records, open the panel
 * or refresh it with SetSignInValue, and read the rows back. Several swap in a reward table of
 * their own to test missing days and partial days. The last two leave the panel aside and check
 * the shipped table and the messages for malformed rows.
 */
#include "game/screens/UISign_in.h"

#include <cmath>

#include "game/data/QelData.h"
#include "game/rewards/GetGoldPanel.h"
#include "game/screens/AssetData_SignIn.h"
#include "game/screens/SignInItem.h"
#include "platform/core/Scene.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Image.h"
#include "tests/unit/game/screens/MenuPanelsFixture.h"

namespace GameMain::Runtime::Testing {
namespace {

class DailyTasks : public MenuPanelsFixture {
protected:
    UISign_in* Open() {
        UISign_in* panel = Qel::UIManager::Instance().OpenCanvas<UISign_in>();
        EXPECT_NE(panel, nullptr) << Qel::UIManager::Instance().LastError();
        // Gives the opening 0.6 s to play before a test reads or presses anything.
        Step(0.6f);
        return panel;
    }
    // Returns a reference, so a test that sets a count changes the record the panel itself reads.
    static EverydayLoginAwardItem& Record(TaskType type) { return ValueData::GetCurDayRewardItem(type); }
    static bool LabelIn(const SignInItem* row, const char* hex) {
        const eng::Color a = row->Btn_num->color, b = eng::Color::FromHex(hex);
        // Channels are compared with a tolerance because they are floats. One step of an 8-bit
        // channel is about 0.0039, so 0.001 still tells neighbouring colours apart; alpha is left
        // out.
        return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f;
    }
};

TEST_F(DailyTasks, EachRowShowsItsStateFromTheCountTheTargetAndTheClaim) {
    // Day 1 of the shipped table: Win needs 3, prop needs 1, box needs 1.
    struct Case {
        const char* name;
        TaskType type;
        int count, stored;
        std::string label;
        const char* colour;
        const char* picture;
        bool usable;
        int state;
    };
    // State 0 is unfinished, 1 can be claimed and 2 is claimed. A count of 1 against a target of 1
    // already allows the claim, while a stored 2 wins over the count, so 7 of 1 still shows as
    // claimed.
    const Case cases[] = {
        {"2 of 3", TaskType::Win, 2, 0, "2/3", "#167A47", "UI/Buttons/btn_green", false, 0},
        {"exactly at the target", TaskType::prop, 1, 0, Code("10025"), "#E37D05", "UI/Buttons/btn_yellow", true, 1},
        {"claimed, the count still rising", TaskType::box, 7, 2, Code("10100"), "#5A5353", "UI/Buttons/btn_grey", false, 2},
    };
    // The records are filled before the panel opens, since the rows are worked out from them on
    // opening.
    for (const Case& c : cases) {
        Record(c.type).SetCurCount(c.count);
        Record(c.type).SetGetState(c.stored);
    }
    UISign_in* panel = Open();
    ASSERT_NE(panel, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SignInItem* row = panel->SigninItems.at(c.type).Get();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Btn_num->text, c.label);
        EXPECT_TRUE(LabelIn(row, c.colour)) << c.colour;
        EXPECT_EQ(row->Btn_get->GetComponent<eng::Image>()->sprite.path, c.picture);
        EXPECT_EQ(row->Btn_get->IsInteractable(), c.usable);
        EXPECT_EQ(Record(c.type).getState(), c.state);  // the state is written back
    }
    const SignInItem* win = panel->SigninItems.at(TaskType::Win).Get();
    EXPECT_EQ(win->Text_Des->text, "Play levels: 3");
    EXPECT_EQ(win->Text_Num->text, "+200");
    EXPECT_EQ(win->Img_Icon->sprite.path, "UI/Icons/coin");
}

TEST_F(DailyTasks, AClaimPaysThroughTheGoldClaimAndLeavingItKeepsTheTaskClaimable) {
    Record(TaskType::Login).SetCurCount(1);
    UISign_in* panel = Open();
    ASSERT_NE(panel, nullptr);
    SignInItem* row = panel->SigninItems.at(TaskType::Login).Get();
    ASSERT_TRUE(row->Btn_get->IsInteractable());

    // Leaving the claim without the ad gives the button back.
    Press(row->Btn_get);
    GetGoldPanel* claim = nullptr;
    // The scene may hold a claim panel that is not open, so the open one is picked out.
    for (GetGoldPanel* open : eng::Scene::FindObjectsOfType<GetGoldPanel>())
        if (open->isOpen) claim = open;
    ASSERT_NE(claim, nullptr);
    // The row is blocked while the claim is open, so one task cannot be claimed twice at the same
    // time.
    EXPECT_FALSE(row->Btn_get->IsInteractable());
    EXPECT_EQ(claim->value, 100.0f);
    Step(2.1f);
    Press(claim->QuitBtn);
    Step(0.5f);
    EXPECT_TRUE(row->Btn_get->IsInteractable());
    // Leaving pays nothing and keeps state 1, so the second press below starts the same claim
    // again.
    EXPECT_EQ(Record(TaskType::Login).getState(), 1);

    // Claiming: the ad, the coins, then the row is claimed for good.
    Press(row->Btn_get);
    Step(0.6f);
    Press(claim->getBtn);
    // Six seconds cover the ad and the coins; the gold and the claimed state are read only after
    // both.
    Step(6.0f);
    EXPECT_FALSE(claim->isOpen);
    EXPECT_EQ(ValueData::gold(), 100.0f);
    EXPECT_EQ(Record(TaskType::Login).getState(), 2);
    EXPECT_EQ(row->Btn_num->text, Code("10100"));
    EXPECT_TRUE(LabelIn(row, "#5A5353"));
    EXPECT_FALSE(row->Btn_get->IsInteractable());
    // More progress after the claim must not reopen it: the count goes up to 4 and the row is
    // refreshed, yet the label stays.
    Record(TaskType::Login).SetCurCount(4);
    panel->SetSignInValue();
    EXPECT_EQ(row->Btn_num->text, Code("10100"));
}

TEST_F(DailyTasks, ADayWithoutAnEntryLeavesTheRowsAsTheyWere) {
    Record(TaskType::Win).SetCurCount(2);
    UISign_in* panel = Open();
    ASSERT_NE(panel, nullptr);
    AssetData_SignIn table;
    table.TaskRewardList.push_back({1, {TaskReward{TaskType::Win, RewardType::gold, "30502", 3, 50}}});
    table.TaskRewardList.push_back({3, {TaskReward{TaskType::Win, RewardType::gold, "30502", 5, 50}}});
    panel->AssetData_SignIn.asset = std::make_shared<AssetData_SignIn>(table);
    // With a cycle of three days, (5 - 1) % 3 + 1 gives day 2. The cycle must follow the day
    // numbers and not the two entries, because (5 - 1) % 2 + 1 would give day 1 and find a row.
    Qel::QelData::SetCurLoginDay(5);  // day 2 of a three-day table, which has none
    ValueData::ResetForTests();
    // The count differs from the one shown, so a refresh that touched the row would change its
    // "2/3".
    Record(TaskType::Win).SetCurCount(3);
    EXPECT_EQ(panel->GetSignInDay(), nullptr);
    EXPECT_FALSE(panel->SetSignInValue());
    EXPECT_EQ(panel->SigninItems.at(TaskType::Win)->Btn_num->text, "2/3");
}

// Past the seven days the table starts over, each login day with counts of its own.
TEST_F(DailyTasks, FromDayEightTheTableCyclesAndEachDayCountsOnItsOwnKeys) {
    UISign_in* panel = Open();
    ASSERT_NE(panel, nullptr);
    const auto& table = panel->AssetData_SignIn.asset->TaskRewardList;
    // Days 8 and 15 both map to day 1 and day 9 maps to day 2. Using 8 and 15 together shows that
    // two login days sharing an entry still do not share counts.
    for (int day : {8, 9, 15}) {
        SCOPED_TRACE(day);
        Qel::QelData::SetCurLoginDay(day);
        ValueData::ResetForTests();
        const AssetData_SignInDay* entry = panel->GetSignInDay();
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->Day, (day - 1) % 7 + 1);
        // The addresses are compared: the entry has to be the one in the loaded table, not a copy.
        EXPECT_EQ(entry, &table[static_cast<size_t>(entry->Day - 1)]);
        ValueData::AddCurSevenDayLoginReward(TaskType::Win);
        EXPECT_EQ(eng::Prefs::GetInt("WincurCount:" + std::to_string(day)), 1) << "counted under the day's own key";
        ASSERT_TRUE(panel->SetSignInValue());
        for (const TaskReward& reward : entry->ArawdList) {
            SignInItem* row = panel->SigninItems.at(reward.taskType).Get();
            EXPECT_NE(row->Text_Num->text, "+0") << "every row pays what the table says";
            EXPECT_NE(row->Text_Des->text, "");
            // With a target of 1, the single count added above already makes the row claimable,
            // and it then shows the claim label in place of a fraction.
            if (reward.taskType == TaskType::Win && reward.condition > 1) {
                EXPECT_EQ(row->Btn_num->text, "1/" + std::to_string(reward.condition));
            }
        }
    }
}

TEST_F(DailyTasks, ADayThatListsSomeKindsUpdatesOnlyThoseRows) {
    UISign_in* panel = Open();
    ASSERT_NE(panel, nullptr);
    const std::string before = panel->SigninItems.at(TaskType::box)->Btn_num->text;
    AssetData_SignIn table;
    // Day 1 lists just the Win task. Its reward of 2.5 also checks that a fraction is kept in the
    // label.
    table.TaskRewardList.push_back({1, {TaskReward{TaskType::Win, RewardType::gold, "30502", 9, 2.5f}}});
    panel->AssetData_SignIn.asset = std::make_shared<AssetData_SignIn>(table);
    EXPECT_TRUE(panel->SetSignInValue());
    EXPECT_EQ(panel->SigninItems.at(TaskType::Win)->Btn_num->text, "0/9");
    EXPECT_EQ(panel->SigninItems.at(TaskType::Win)->Text_Num->text, "+2.5");
    EXPECT_EQ(panel->SigninItems.at(TaskType::box)->Btn_num->text, before);
}

// Runs without the fixture, so it sets up the resource root and the loader itself and clears the
// roots afterwards.
TEST(AssetData_SignIn, TheShippedTableGivesEveryKindATargetOnEachOfTheSevenDays) {
    eng::Resources::ClearRoots();
    eng::Resources::UnloadAll();
    eng::Resources::AddRoot(std::string(HEAP_SOURCE_DIR) + "/resources");
    AssetData_SignIn::RegisterLoader();
    auto table = eng::Resources::Load<AssetData_SignIn>(AssetData_SignIn::kPath);
    ASSERT_NE(table, nullptr) << eng::Resources::LastError();
    ASSERT_EQ(table->TaskRewardList.size(), 7u);
    for (int d = 0; d < 7; ++d) {
        const AssetData_SignInDay& day = table->TaskRewardList[d];
        EXPECT_EQ(day.Day, d + 1);
        ASSERT_EQ(day.ArawdList.size(), 5u);
        for (int k = 0; k < kTaskTypeCount; ++k) {
            // Rows must follow the order of the enum, and the text key is counted up with it:
            // index 1 must carry "30502".
            EXPECT_EQ(day.ArawdList[k].taskType, static_cast<TaskType>(k));
            EXPECT_EQ(day.ArawdList[k].describe, std::to_string(30501 + k));
            EXPECT_GT(day.ArawdList[k].rewardCount, 0);
        }
    }
    eng::Resources::UnloadAll();
    eng::Resources::ClearRoots();
}

TEST(AssetData_SignIn, ABadRowIsRefusedNamingTheDayAndTheField) {
    struct Case {
        const char* row;
        const char* says;
    };
    // The rows have an unknown kind, a zero target, no reward, and a target too big for 32 bits.
    // The last is 2^32 + 1, which would turn into a valid-looking 1 if it were narrowed before the
    // range check.
    for (const Case& c : {Case{R"({"taskType":"Lose","describe":"30501","condition":1,"rewardCount":5})", "taskType"},
                          Case{R"({"taskType":"Win","describe":"30502","condition":0,"rewardCount":5})", "condition"},
                          Case{R"({"taskType":"Win","describe":"30502","condition":2})", "rewardCount"},
                          Case{R"({"taskType":"Win","describe":"30502","condition":4294967297,"rewardCount":5})",
                               "condition"}}) {
        SCOPED_TRACE(c.row);
        const eng::Json doc = eng::Json::parse(std::string(R"({"TaskRewardList":[{"Day":4,"ArawdList":[)") + c.row + "]}]}");
        try {
            (void)doc.get<AssetData_SignIn>();
            // Reached only when parsing did not throw, which means the bad row was let in.
            ADD_FAILURE() << "accepted";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find("Day 4"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace GameMain::Runtime::Testing
