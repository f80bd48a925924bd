/*
 * Reads and writes the player's values through eng::Prefs, one key for each. Setters with an event
 * store first and raise afterwards, so a listener that calls the getter finds the new value. Level
 * numbers are clamped on the way in and on the way out. The theme list and the day records also
 * have static copies: the list is reloaded from the store at each read, while the records only
 * lead to counts kept there.
 */
#include "game/data/ValueData.h"

#include <algorithm>
#include <string>

#include "hub/EventManager.h"
#include "game/data/QelData.h"
#include "game/data/StoredValue_internal.h"
#include "platform/core/Assert.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"

namespace GameMain::Runtime {

std::deque<EverydayLoginAward> ValueData::mEverydayLoginAwards;
std::vector<int> ValueData::havaAccessThemeCache_;

namespace {

using HubEvent = MulticastEvent<void()> EventManager::*;

// Raisers test for listeners first. Without a scene (tools, plain store edits) nobody listens.
void RaiseOnHub(HubEvent event) {
    if (eng::World::Active() == nullptr) return;
    EventManager* hub = EventManager::Instance();
    if (hub != nullptr && !(hub->*event).Empty()) (hub->*event).Raise();
}

}  // namespace

float ValueData::gold() { return eng::Prefs::GetFloat(kGoldKey, 0.0f); }
void ValueData::SetGold(float value) {
    eng::Prefs::SetFloat(kGoldKey, value);
    RaiseOnHub(&EventManager::UpdateGoldEvent);
}

int ValueData::propTime() { return eng::Prefs::GetInt(kPropTimeKey, 0); }
void ValueData::SetPropTime(int value) {
    eng::Prefs::SetInt(kPropTimeKey, value);
    RaiseOnHub(&EventManager::UpdatePropTime);
}

int ValueData::propRefreshPos() { return eng::Prefs::GetInt(kPropRefreshPosKey, 0); }
void ValueData::SetPropRefreshPos(int value) {
    eng::Prefs::SetInt(kPropRefreshPosKey, value);
    RaiseOnHub(&EventManager::UpdatePropRepeal);
}

int ValueData::propExplode() { return eng::Prefs::GetInt(kPropExplodeKey, 0); }
void ValueData::SetPropExplode(int value) {
    eng::Prefs::SetInt(kPropExplodeKey, value);
    RaiseOnHub(&EventManager::UpdatePropExplode);
}

int ValueData::propUndo() { return eng::Prefs::GetInt(kPropUndoKey, 0); }
void ValueData::SetPropUndo(int value) {
    eng::Prefs::SetInt(kPropUndoKey, value);
    RaiseOnHub(&EventManager::UpdatePropUndo);
}

int ValueData::PromptEvaluation() { return eng::Prefs::GetInt(kPromptEvaluationKey, 0); }
void ValueData::SetPromptEvaluation(int value) { eng::Prefs::SetInt(kPromptEvaluationKey, value); }

namespace {

// A level number the game can count on: a stored one past the range (a hand-edited or spoilt
// store) would overflow the next +1.
int HeldLevel(std::string_view key, int value, int lowest) {
    if (value >= lowest && value <= ValueData::kMaxLevel) return value;
    // With lowest 1, a stored 0 is read as 1 and 5000000 as 1000000. Only the returned number is
    // corrected; the store keeps the bad one until a setter writes the key.
    const int held = std::clamp(value, lowest, ValueData::kMaxLevel);
    StoredValue::ReportOutOfRange(key, value, held);
    return held;
}

}  // namespace

int ValueData::CurrentMaxLevel() { return HeldLevel(kCurrentMaxLevelKey, eng::Prefs::GetInt(kCurrentMaxLevelKey, 1), 1); }
// Clamps without a log line, so adding one at kMaxLevel simply stays at kMaxLevel.
void ValueData::SetCurrentMaxLevel(int value) { eng::Prefs::SetInt(kCurrentMaxLevelKey, std::clamp(value, 1, kMaxLevel)); }

int ValueData::CurrentSelectedLevel() {
    return HeldLevel(kCurrentSelectedLevelKey, eng::Prefs::GetInt(kCurrentSelectedLevelKey, 1), 0);
}
void ValueData::SetCurrentSelectedLevel(int value) {
    eng::Prefs::SetInt(kCurrentSelectedLevelKey, std::clamp(value, 0, kMaxLevel));
}

int ValueData::CurrentGameCount() { return eng::Prefs::GetInt(kCurrentGameCountKey, 0); }
void ValueData::SetCurrentGameCount(int value) { eng::Prefs::SetInt(kCurrentGameCountKey, value); }

int ValueData::CurrentLevelScore() { return eng::Prefs::GetInt(kCurrentLevelScoreKey, 0); }
void ValueData::SetCurrentLevelScore(int value) {
    // Done before the event below, so a listener that reads both scores never finds the maximum
    // behind the level score. With a maximum of 300, a score of 250 leaves it alone and 320
    // replaces it.
    if (MaxScore() < value) SetMaxScore(value);
    eng::Prefs::SetInt(kCurrentLevelScoreKey, value);
    RaiseOnHub(&EventManager::UpDateCurrentLevelScore);
}

int ValueData::MaxScore() { return eng::Prefs::GetInt(kMaxScoreKey, 0); }
void ValueData::SetMaxScore(int value) { eng::Prefs::SetInt(kMaxScoreKey, value); }

ThemeType ValueData::CurrentTheme() {
    const std::string name = eng::Prefs::GetString(kCurrentThemeKey, ThemeTypeName(ThemeType::Fantastic));
    if (const auto theme = ParseThemeType(name)) return *theme;
    // The unreadable name stays in the store, so later reads fall back again until SetCurrentTheme
    // writes a new one.
    StoredValue::ReportUnreadable(kCurrentThemeKey, name);
    return ThemeType::Fantastic;
}

void ValueData::SetCurrentTheme(ThemeType value) {
    eng::Prefs::SetString(kCurrentThemeKey, ThemeTypeName(value));
    RaiseOnHub(&EventManager::UpdateCurTheme);
}

std::vector<int> ValueData::HavaAccessTheme() {
    const std::string text = eng::Prefs::GetString(kHavaAccessThemeKey, "");
    std::optional<std::vector<int>> stored;
    if (!text.empty()) {
        // Empty text counts as absent and is not reported. "[]" does parse, so it stays an empty
        // list and does not become the default.
        stored = StoredValue::ParseIntArray(text);
        if (!stored) StoredValue::ReportUnreadable(kHavaAccessThemeKey, text);
    }
    if (stored) {
        havaAccessThemeCache_ = std::move(*stored);
    } else {
        // An absent (or unreadable) list means a fresh player: Fantastic only. The cache is
        // replaced, not appended to, so a cleared store does not inherit the old unlocks.
        havaAccessThemeCache_.assign(1, static_cast<int>(ThemeType::Fantastic));
        // This getter also writes: the key then holds "[0]", so the next read parses it without
        // falling back.
        eng::Prefs::SetString(kHavaAccessThemeKey, StoredValue::IntArrayToJson(havaAccessThemeCache_));
    }
    return havaAccessThemeCache_;
}

void ValueData::AddHavaAccessTheme(ThemeType _type) {
    const int value = static_cast<int>(_type);
    // This call also refills havaAccessThemeCache_ from the store, and the push_back below depends
    // on that; a stale cache would overwrite earlier unlocks. With "[0,3]" stored, adding Magic
    // writes "[0,3,7]", and adding Garden changes nothing.
    const std::vector<int> unlocked = HavaAccessTheme();
    if (std::find(unlocked.begin(), unlocked.end(), value) != unlocked.end()) return;
    havaAccessThemeCache_.push_back(value);
    eng::Prefs::SetString(kHavaAccessThemeKey, StoredValue::IntArrayToJson(havaAccessThemeCache_));
}

EverydayLoginAward& ValueData::GetCurDayAward() {
    const int loginDay = Qel::QelData::CurLoginDay();
    // Starts with the record added last. The day is read anew at each call, so a changed login day
    // gets its own record and the old one stays.
    for (auto it = mEverydayLoginAwards.rbegin(); it != mEverydayLoginAwards.rend(); ++it) {
        if (it->day == loginDay) return *it;
    }
    return mEverydayLoginAwards.emplace_back(loginDay);
}

EverydayLoginAwardItem& ValueData::GetCurDayRewardItem(TaskType type) {
    EverydayLoginAward& award = GetCurDayAward();
    for (EverydayLoginAwardItem& item : award.Items) {
        if (item.taskType == type) return item;
    }
    HEAP_ASSERT(false, "ValueData::GetCurDayRewardItem: the TaskType is outside the enumeration; pass one of its values");
    return award.Items.front();
}

void ValueData::AddCurSevenDayLoginReward(TaskType type) {
    EverydayLoginAwardItem& item = GetCurDayRewardItem(type);
    // The count is read from and written to the store, so it outlasts the record: 2 under
    // "WincurCount:3" becomes 3. The claim state is not touched here.
    item.SetCurCount(item.curCount() + 1);
}

void ValueData::ResetForTests() {
    havaAccessThemeCache_.clear();
    // Ends the life of every record, so references obtained from GetCurDayAward or
    // GetCurDayRewardItem must not be used afterwards. Stored values stay.
    mEverydayLoginAwards.clear();
    StoredValue::ForgetReported();
}

}  // namespace GameMain::Runtime
