/*
 * Exercises the login calendar, the tutorial list and the date text used for storing start times.
 * QelData::Init reads the clock and the stored first start, works out the login day and rewrites
 * the history, so the tests set the clock or spoil a key first and call Init after that. Results
 * are checked both in QelData's static members and in the raw preferences, since the two have to
 * agree. Stored text that cannot be read is logged as an error and a fresh value takes its place.
 */
#include "game/data/QelData.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "DataFixture.h"
#include "hub/EventManager.h"
#include "platform/log/Log.h"

namespace Qel {
namespace {

using namespace std::chrono_literals;
using eng::Prefs;
using GameMain::Runtime::ValueData;
using QelDataTest = GameMain::Runtime::Testing::DataFixture;

// Throws if the stored text is not a JSON array of strings, and the test then fails on the
// exception.
std::vector<std::string> StoredHistory() {
    return nlohmann::json::parse(Prefs::GetString(QelData::kLoginTimeListKey)).get<std::vector<std::string>>();
}

TEST_F(QelDataTest, TheFirstStartEverIsStoredAsDayOneWithAOneEntryHistory) {
    eng::Log::Capture log;
    QelData::Init();
    EXPECT_EQ(Prefs::GetString(QelData::kOneceLoginTimeKey), "2026-12-22 19:50:04");
    EXPECT_EQ(QelData::CurLoginDay(), 1);
    EXPECT_EQ(Prefs::GetInt(QelData::kCurLoginDayKey), 1);
    EXPECT_EQ(StoredHistory(), std::vector<std::string>{"2026-12-22 19:50:04"});
    EXPECT_EQ(QelData::LoginTimeList, std::vector<DateTime>{kFirstStart});
    EXPECT_EQ(QelData::OneceTime, kFirstStart);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "第一次于2026-12-22 19:50:04登录"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "已经登录了1天"));
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

// The day is the number of whole 24-hour periods between the two starts, sign dropped, plus one:
// 169 h holds 7 periods and gives day 8, while 24 h and 1 s backwards holds one and gives day 2.
TEST_F(QelDataTest, TheLoginDayCountsWhole24HourPeriodsEitherWayFromTheFirstStart) {
    struct Case {
        std::chrono::seconds sinceFirstStart;
        int day;
    };
    const std::vector<Case> cases = {
        {0s, 1},
        {23h + 59min, 1},
        {24h, 2},
        {7 * 24h + 1h, 8},
        {-30min, 1},             // the clock set back a little
        {-(24h + 1s), 2},        // set back past a whole day: the day grows again
        {-(3 * 24h), 4},
    };
    for (const Case& c : cases) {
        // Without this the first start stored by the previous case would stay, since Init writes
        // it once.
        Prefs::DeleteAll();
        SetClock(kFirstStart);
        QelData::Init();
        SetClock(kFirstStart + c.sinceFirstStart);
        QelData::Init();
        EXPECT_EQ(QelData::CurLoginDay(), c.day) << c.sinceFirstStart.count() << " s";
        // The first start is written once and never moved.
        EXPECT_EQ(Prefs::GetString(QelData::kOneceLoginTimeKey), "2026-12-22 19:50:04");
    }
}

TEST_F(QelDataTest, TheHistoryKeepsThePreviousStartAndThisOne) {
    const DateTime second = kFirstStart + 3h;
    const DateTime third = kFirstStart + 26h + 15s;
    QelData::Init();
    SetClock(second);
    QelData::Init();
    EXPECT_EQ(StoredHistory(), (std::vector<std::string>{"2026-12-22 19:50:04", "2026-12-22 22:50:04"}));
    SetClock(third);
    QelData::Init();
    EXPECT_EQ(StoredHistory(), (std::vector<std::string>{"2026-12-22 22:50:04", "2026-12-23 21:50:19"}));
    EXPECT_EQ(QelData::LoginTimeList, (std::vector<DateTime>{second, third}));
    EXPECT_EQ(QelData::LastTime, third);
    EXPECT_EQ(QelData::CurentLoginTime, third);
}

// CheckGuideComplete answers true while the number is still in the list, so completing guide 1
// turns it false. The first check on a fresh store also leads to the list [1] being written.
TEST_F(QelDataTest, TheTutorialListStartsWithOneAndShrinksWhenCompleted) {
    EXPECT_TRUE(QelData::CheckGuideComplete(1));
    EXPECT_FALSE(QelData::CheckGuideComplete(2));
    EXPECT_EQ(Prefs::GetString(QelData::kNewHandStrKey), "[1]");

    QelData::CompeletedGuide(1);
    EXPECT_EQ(Prefs::GetString(QelData::kNewHandStrKey), "[]");
    EXPECT_FALSE(QelData::CheckGuideComplete(1));
    QelData::CompeletedGuide(1);
    EXPECT_EQ(QelData::NewHandStr(), "[]");

    // Only the first match is taken out, so a repeated 1 survives one completion.
    QelData::SetNewHandStr("[1,2,1]");
    QelData::CompeletedGuide(1);
    EXPECT_EQ(QelData::NewHandStr(), "[2,1]");
}

TEST_F(QelDataTest, ItsGoldIsTheSameStoredValueAsValueDataGoldEventIncluded) {
    struct GoldListener {
        int calls = 0;
        void OnGold() { ++calls; }
    } listener;
    GameMain::Runtime::EventManager::Instance()->UpdateGoldEvent.Add(&listener, &GoldListener::OnGold);
    QelData::SetGold(25.5f);
    EXPECT_EQ(ValueData::gold(), 25.5f);
    ValueData::SetGold(3.0f);
    EXPECT_EQ(QelData::gold(), 3.0f);
    EXPECT_EQ(listener.calls, 2);
}

TEST_F(QelDataTest, AnUnreadableFirstStartIsLoggedAndThisStartTakesItsPlace) {
    for (const char* bad : {"yesterday", "2026-02-30 10:00:00", "2026-12-22T19:50:04"}) {
        Prefs::SetString(QelData::kOneceLoginTimeKey, bad);
        // A stale day 5 shows that the day is worked out again from the replaced start and not
        // kept.
        Prefs::SetInt(QelData::kCurLoginDayKey, 5);
        eng::Log::Capture log;
        QelData::Init();
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, std::string("QelData_oneceLoginTime=") + bad)) << bad;
        EXPECT_EQ(Prefs::GetString(QelData::kOneceLoginTimeKey), "2026-12-22 19:50:04") << bad;
        EXPECT_EQ(QelData::CurLoginDay(), 1) << bad;
    }
}

// The history restarts from the stored first start, 19:50:04, and not from the current start two
// hours later. One bad entry is enough to drop the whole list, as with the 7 after a valid date.
TEST_F(QelDataTest, AnUnreadableHistoryIsLoggedAndStartsOverFromTheFirstStart) {
    QelData::Init();
    SetClock(kFirstStart + 2h);
    for (const char* bad : {"{}", "[]", "[1,2]", "[\"soon\"]", "[\"2026-12-22 19:50:04\",7]", "["}) {
        Prefs::SetString(QelData::kLoginTimeListKey, bad);
        eng::Log::Capture log;
        QelData::Init();
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, std::string("QelData_LoginTimeList=") + bad)) << bad;
        EXPECT_EQ(StoredHistory(), std::vector<std::string>{"2026-12-22 19:50:04"}) << bad;
        EXPECT_EQ(QelData::LoginTimeList, std::vector<DateTime>{kFirstStart}) << bad;
    }
}

TEST_F(QelDataTest, AnUnreadableTutorialListCountsAsTheFreshOne) {
    Prefs::SetString(QelData::kNewHandStrKey, "[");
    eng::Log::Capture log;
    EXPECT_TRUE(QelData::CheckGuideComplete(1));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "PibbleGame_NewHandStr=["));
    QelData::CompeletedGuide(1);
    EXPECT_EQ(Prefs::GetString(QelData::kNewHandStrKey), "[]");
    EXPECT_FALSE(QelData::CheckGuideComplete(1));
}

TEST(DateTimeText, ReadsBackWhatItWritesToTheSecond) {
    using namespace std::chrono;
    // The text holds whole seconds, so the 700 ms of the first time are dropped and the comparison
    // floors to match. The 1969 entry lies before the epoch, where the count is negative.
    const std::vector<DateTime> times = {
        sys_days{2026y / 12 / 22} + 19h + 50min + 4s + 700ms,
        sys_days{2024y / 2 / 29} + 23h + 59min + 59s,
        sys_days{1969y / 12 / 31} + 1s,
        sys_days{2000y / 1 / 1},
    };
    for (const DateTime t : times) {
        const std::string text = DateTimeToText(t);
        EXPECT_EQ(ParseDateTime(text), floor<seconds>(t)) << text;
    }
    EXPECT_EQ(DateTimeToText(sys_days{2026y / 1 / 2} + 3h + 4min + 5s), "2026-01-02 03:04:05");
}

// The year +026 has the right width and would pass a reader that accepts signed numbers, so the
// year has to be checked digit by digit.
TEST(DateTimeText, RefusesAnythingButItsOwnForm) {
    for (const char* bad : {"", "2026-12-22", "2026-12-22 19:50:04 ", "2026-13-01 00:00:00", "2026-12-22 24:00:00",
                            "2026-12-22 19:60:00", "2026-12-22 19:50:60", "2023-02-29 12:00:00", "2026-1-22 19:50:04",
                            "+026-12-22 19:50:04"}) {
        EXPECT_EQ(ParseDateTime(bad), std::nullopt) << bad;
    }
}

}  // namespace
}  // namespace Qel
