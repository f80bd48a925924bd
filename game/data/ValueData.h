#pragma once
// The player's lasting values over the preference store: coins, prop stocks, level progress,
// score, themes, and the daily task records. Every read goes to the store and every write goes
// to it at once; writing a value the screens show raises its event on the EventManager.
#include <deque>
#include <string_view>
#include <vector>

#include "game/data/EverydayLoginAward.h"
#include "game/data/ThemeType.h"

namespace GameMain::Runtime {

class ValueData {
public:
    // --- store keys ---
    static constexpr std::string_view kGoldKey = "PibbleGame_gold";
    static constexpr std::string_view kPropTimeKey = "PibbleGame_propTime";
    static constexpr std::string_view kPropRefreshPosKey = "PibbleGame_propRefreshPos";
    static constexpr std::string_view kPropExplodeKey = "PibbleGame_propExplode";
    static constexpr std::string_view kPropUndoKey = "PibbleGame_propUndo";
    static constexpr std::string_view kPromptEvaluationKey = "PibbleGame_PromptEvaluation";
    static constexpr std::string_view kCurrentMaxLevelKey = "PibbleGame_CurrentMaxLevel";
    static constexpr std::string_view kCurrentSelectedLevelKey = "PibbleGame_CurrentShowLevel";
    static constexpr std::string_view kCurrentLevelScoreKey = "PibbleGame_CurrentLevelScore";
    static constexpr std::string_view kMaxScoreKey = "PibbleGame_MaxScore";
    static constexpr std::string_view kCurrentGameCountKey = "PibbleGame_CurrentGameCount";
    static constexpr std::string_view kCurrentThemeKey = "PibbleGame_CurrentTheme";
    static constexpr std::string_view kHavaAccessThemeKey = "PibbleGame_HavaAccessTheme";

    // --- coins and prop stocks: each assignment raises its event, also an unchanged value ---
    static float gold();                    // default 0; raises UpdateGoldEvent
    static void SetGold(float value);
    static int propTime();                  // time prop stock; raises UpdatePropTime
    static void SetPropTime(int value);
    static int propRefreshPos();            // shuffle prop stock; raises UpdatePropRepeal
    static void SetPropRefreshPos(int value);
    static int propExplode();               // auto-match prop stock; raises UpdatePropExplode
    static void SetPropExplode(int value);
    static int propUndo();                  // undo prop stock; raises UpdatePropUndo
    static void SetPropUndo(int value);

    // --- progress (stored only) ---
    static int PromptEvaluation();          // > 0 once the rating prompt was dealt with
    static void SetPromptEvaluation(int value);
    // Levels read from the store are held to 1..kMaxLevel (the selected one to 0..kMaxLevel, 0
    // being the tutorial level), logging a value outside once; writes are held the same way.
    static int CurrentMaxLevel();           // default 1
    static void SetCurrentMaxLevel(int value);
    static int CurrentSelectedLevel();      // default 1; 0 is the tutorial level
    static void SetCurrentSelectedLevel(int value);
    static constexpr int kMaxLevel = 1000000;
    static int CurrentGameCount();
    static void SetCurrentGameCount(int value);

    // --- score ---
    static int CurrentLevelScore();
    // Lifts MaxScore first when `value` is higher, then stores; raises UpDateCurrentLevelScore.
    static void SetCurrentLevelScore(int value);
    static int MaxScore();                  // the highest level score ever assigned
    static void SetMaxScore(int value);

    // --- themes ---
    static ThemeType CurrentTheme();        // default Fantastic
    // Stores the theme's name; raises UpdateCurTheme.
    static void SetCurrentTheme(ThemeType value);
    // The unlocked themes in order of unlocking; a fresh player owns Fantastic ([0]).
    static std::vector<int> HavaAccessTheme();
    // Unlocks a theme once; no event.
    static void AddHavaAccessTheme(ThemeType _type);

    // --- daily tasks ---
    // Records made so far in this run, one per login day asked for. A deque, so references
    // handed out stay valid while new days are added.
    static std::deque<EverydayLoginAward> mEverydayLoginAwards;
    // The record of the current login day (QelData::CurLoginDay), made when missing.
    static EverydayLoginAward& GetCurDayAward();
    // The current day's item of one task kind.
    static EverydayLoginAwardItem& GetCurDayRewardItem(TaskType type);
    // One more for that task on the current login day (every day: the tasks table cycles).
    static void AddCurSevenDayLoginReward(TaskType type);

    // --- tests ---
    // Forgets the cached theme list and the day records, as at the start of a run.
    static void ResetForTests();

private:
    // The unlocked-theme list as last read or written; the store stays the truth.
    static std::vector<int> havaAccessThemeCache_;
};

}  // namespace GameMain::Runtime
