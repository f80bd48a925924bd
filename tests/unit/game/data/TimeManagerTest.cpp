/*
 * Checks the conversion between local date-times and epoch seconds against a clock whose zone
 * offset each test sets, and the scaling of the frame step by the game speed.
 */
#include "game/data/TimeManager.h"

#include "DataFixture.h"
#include "platform/core/ComponentRegistry.h"

namespace Qel {
namespace {

using namespace std::chrono;
using TimeManagerTest = GameMain::Runtime::Testing::DataFixture;

TEST_F(TimeManagerTest, ConversionsUseTheZonesBaseOffsetAndRoundTripToTheSecond) {
    SetClock(kFirstStart, 3600);
    EXPECT_EQ(DateTimeToText(TimeManager::ConvertLongToTime(0)), "1970-01-01 01:00:00");
    EXPECT_EQ(TimeManager::ConvertDateTimeToLong(sys_days{1970y / 1 / 1} + 1h), 0);

    // 19:50:04 on this day is 1797969004 s when read as UTC; taking off the 3600 s offset gives
    // the stamp. The 900 ms do not survive the round trip.
    const DateTime t = sys_days{2026y / 12 / 22} + 19h + 50min + 4s + 900ms;
    const long long stamp = TimeManager::ConvertDateTimeToLong(t);
    EXPECT_EQ(stamp, 1797969004 - 3600);
    EXPECT_EQ(TimeManager::ConvertLongToTime(stamp), floor<seconds>(t));
}

TEST_F(TimeManagerTest, PartSecondsAreTruncatedTowardsZeroAlsoBeforeTheEpoch) {
    SetClock(kFirstStart, 0);
    EXPECT_EQ(TimeManager::ConvertDateTimeToLong(DateTime{} + 1500ms), 1);
    // Flooring would give -2 here and -1 on the next line.
    EXPECT_EQ(TimeManager::ConvertDateTimeToLong(DateTime{} - 1500ms), -1);
    EXPECT_EQ(TimeManager::ConvertDateTimeToLong(DateTime{} - 500ms), 0);
}

TEST_F(TimeManagerTest, TheIntervalIsTheFrameTimeTimesTheSpeed) {
    TimeManager* manager = TimeManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_NE(eng::ComponentRegistry::Find("TimeManager"), nullptr);
    EXPECT_EQ(manager->MTimeSpeed(), 1.0f);
    manager->SetTimeSpeed(2.5f);
    // A step of 0.02 s at speed 2.5 gives 0.05.
    world_.Step(0.02f);
    EXPECT_FLOAT_EQ(manager->mTimeInterval(), 0.05f);
}

}  // namespace
}  // namespace Qel
