#pragma once
// The player's calendar: when the game was first started, the login day derived from it (in
// 24-hour periods), a two-entry history of start times, the tutorials still to be shown, and a
// second entry to the coin balance. Time comes from AppServices::Now, so tests set the clock.
#include <string>
#include <string_view>
#include <vector>

#include "game/data/DateTime.h"

namespace Qel {

class QelData {
public:
    // --- store keys ---
    static constexpr std::string_view kOneceLoginTimeKey = "QelData_oneceLoginTime";
    static constexpr std::string_view kCurLoginDayKey = "QelData_CurLoginDay";
    static constexpr std::string_view kLoginTimeListKey = "QelData_LoginTimeList";
    static constexpr std::string_view kNewHandStrKey = "PibbleGame_NewHandStr";

    // --- start-up ---
    // Once per run: OneceLogin, then LoginTimeListCaculat.
    static void Init();
    // Stores the first start on the very first run; recomputes and stores the login day.
    static void OneceLogin();
    // Stores [previous start, this start] as the history.
    static void LoginTimeListCaculat();

    // --- login day ---
    static int CurLoginDay();  // default 1; fixed for the run once Init has run
    static void SetCurLoginDay(int value);

    // --- tutorials ---
    // JSON array of the tutorials not yet completed; an absent or empty value becomes "[1]".
    static std::string NewHandStr();
    static void SetNewHandStr(const std::string& value);
    // True while tutorial `guide` is still pending (despite the name).
    static bool CheckGuideComplete(int guide);
    // Marks tutorial `_guide` done: removes one occurrence and stores the list.
    static void CompeletedGuide(int _guide);

    // --- coins: the same stored value as ValueData::gold, event included ---
    static float gold();
    static void SetGold(float value);

    // --- what Init found ---
    static DateTime OneceTime;                  // the very first start
    static DateTime CurentLoginTime;            // this start
    static DateTime LastTime;                   // the history's second entry: this start
    static std::vector<DateTime> LoginTimeList; // the history as read back (one or two entries)
};

}  // namespace Qel
