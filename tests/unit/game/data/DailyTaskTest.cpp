/*
 * Checks how daily tasks are counted in the preference store. A test sets the login day, counts
 * through ValueData, then reads the raw preference keys, so the key text itself is under test.
 * ValueData works on the day that QelData holds, so the day has to be set, by SetCurLoginDay or
 * Init, before a count is made.
 */
#include <string>

#include "DataFixture.h"
#include "game/data/QelData.h"
#include "game/data/ValueData.h"

namespace GameMain::Runtime {
namespace {

using eng::Prefs;
using DailyTaskTest = Testing::DataFixture;

TEST_F(DailyTaskTest, ADayRecordHoldsOneItemPerTaskKindInOrder) {
    Qel::QelData::SetCurLoginDay(4);
    const EverydayLoginAward& award = ValueData::GetCurDayAward();
    EXPECT_EQ(award.day, 4);
    ASSERT_EQ(award.Items.size(), 5u);
    for (int i = 0; i < kTaskTypeCount; ++i) {
        EXPECT_EQ(award.Items[i].taskType, static_cast<TaskType>(i));
        EXPECT_EQ(award.Items[i].day, 4);
    }
    // Asking again must hand back the same record, compared by address, not an equal copy.
    EXPECT_EQ(&ValueData::GetCurDayAward(), &award);
    EXPECT_EQ(&ValueData::GetCurDayRewardItem(TaskType::prop), &award.Items[3]);
}

// Keys are built as kind name, field name, colon, day, so a Win on day 3 goes to WincurCount:3.
// The -1 default tells a missing key from a stored 0.
TEST_F(DailyTaskTest, CountsAndStatesAreStoredUnderTheKindAndDay) {
    Qel::QelData::SetCurLoginDay(3);
    ValueData::AddCurSevenDayLoginReward(TaskType::Win);
    ValueData::AddCurSevenDayLoginReward(TaskType::Win);
    ValueData::AddCurSevenDayLoginReward(TaskType::box);
    EXPECT_EQ(Prefs::GetInt("WincurCount:3", -1), 2);
    EXPECT_EQ(Prefs::GetInt("boxcurCount:3", -1), 1);
    EXPECT_FALSE(Prefs::HasKey("LogincurCount:3"));
    EXPECT_EQ(ValueData::GetCurDayRewardItem(TaskType::Win).curCount(), 2);

    Qel::QelData::SetCurLoginDay(1);
    ValueData::GetCurDayRewardItem(TaskType::Login).SetGetState(1);
    EXPECT_EQ(Prefs::GetInt("LogingetState:1", -1), 1);
    EXPECT_EQ(ValueData::GetCurDayRewardItem(TaskType::Login).getState(), 1);
    EXPECT_EQ(ValueData::GetCurDayRewardItem(TaskType::adv).getState(), 0);
}

// The tasks table cycles past its seven days, so the days past it count too, each on its keys.
TEST_F(DailyTaskTest, CountingGoesOnPastDaySevenUnderEachDaysOwnKeys) {
    for (int day : {7, 8, 9, 30}) {
        Qel::QelData::SetCurLoginDay(day);
        ValueData::AddCurSevenDayLoginReward(TaskType::Win);
        EXPECT_EQ(Prefs::GetInt("WincurCount:" + std::to_string(day)), 1) << day;
    }
    // Day 8 taken modulo seven would land on day 1, and its count would mix with the real first
    // day's.
    EXPECT_FALSE(Prefs::HasKey("WincurCount:1")) << "day 8 does not count on day 1's keys";
}

TEST_F(DailyTaskTest, EachDayCountsUnderItsOwnKeysAndLeavesEarlierDaysAlone) {
    Qel::QelData::SetCurLoginDay(1);
    // This reference is held while day two's record is added, so the container must not move the
    // records it already has.
    EverydayLoginAwardItem& dayOneWin = ValueData::GetCurDayRewardItem(TaskType::Win);
    ValueData::AddCurSevenDayLoginReward(TaskType::Win);

    Qel::QelData::SetCurLoginDay(2);
    EXPECT_EQ(ValueData::GetCurDayRewardItem(TaskType::Win).curCount(), 0);
    ValueData::AddCurSevenDayLoginReward(TaskType::Win);
    ValueData::AddCurSevenDayLoginReward(TaskType::Win);
    EXPECT_EQ(ValueData::mEverydayLoginAwards.size(), 2u);

    // The day-one record stays valid and reads its own key.
    EXPECT_EQ(dayOneWin.curCount(), 1);
    EXPECT_EQ(Prefs::GetInt("WincurCount:2"), 2);
    Qel::QelData::SetCurLoginDay(1);
    EXPECT_EQ(&ValueData::GetCurDayRewardItem(TaskType::Win), &dayOneWin);
}

TEST_F(DailyTaskTest, TheFirstStartsLoginCreditGoesToDayOne) {
    // Start-up credits the login task once the calendar has worked out the day.
    Qel::QelData::Init();
    ValueData::AddCurSevenDayLoginReward(TaskType::Login);
    EXPECT_EQ(Prefs::GetInt("LogincurCount:1"), 1);
}

// These names begin the stored keys, mixed case included; changing one would leave the counts
// saved under the old name unread.
TEST(TaskType, NamesAreTheStoredOnes) {
    EXPECT_EQ(TaskTypeName(TaskType::Login), "Login");
    EXPECT_EQ(TaskTypeName(TaskType::Win), "Win");
    EXPECT_EQ(TaskTypeName(TaskType::adv), "adv");
    EXPECT_EQ(TaskTypeName(TaskType::prop), "prop");
    EXPECT_EQ(TaskTypeName(TaskType::box), "box");
}

}  // namespace
}  // namespace GameMain::Runtime
