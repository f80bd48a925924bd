/*
 * Works out at start-up which login day this is, and keeps the start history and the pending
 * tutorials in the preference store. OneceLogin takes the clock once and settles the first start;
 * LoginTimeListCaculat then builds the history from those times, so it must run second. Text that
 * cannot be parsed is reported and a default is used in its place. The coin calls pass straight
 * through to ValueData.
 */
#include "game/data/QelData.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "game/data/StoredValue_internal.h"
#include "game/data/ValueData.h"
#include "platform/app/AppServices.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"

namespace Qel {

namespace StoredValue = GameMain::Runtime::StoredValue;

DateTime QelData::OneceTime;
DateTime QelData::CurentLoginTime;
DateTime QelData::LastTime;
std::vector<DateTime> QelData::LoginTimeList;

namespace {

constexpr std::string_view kDefaultNewHand = "[1]";

// The stored history as texts when it is a non-empty array of date-time texts.
std::optional<std::vector<std::string>> ParseHistory(std::string_view text) {
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!parsed.is_array() || parsed.empty()) return std::nullopt;
    std::vector<std::string> entries;
    for (const nlohmann::json& element : parsed) {
        if (!element.is_string()) return std::nullopt;
        std::string entry = element.get<std::string>();
        // One bad entry rejects the whole history, so the entries that are returned can all be
        // parsed again later.
        if (!ParseDateTime(entry)) return std::nullopt;
        entries.push_back(std::move(entry));
    }
    return entries;
}

// The pending tutorials; an unreadable list counts as the fresh one.
std::vector<int> PendingGuides() {
    const std::string text = QelData::NewHandStr();
    if (auto guides = StoredValue::ParseIntArray(text)) return *guides;
    StoredValue::ReportUnreadable(QelData::kNewHandStrKey, text);
    // The damaged text stays in the store until a new list is written over it.
    return *StoredValue::ParseIntArray(kDefaultNewHand);
}

}  // namespace

void QelData::Init() {
    OneceLogin();
    LoginTimeListCaculat();
}

void QelData::OneceLogin() {
    CurentLoginTime = eng::AppServices::Now();
    const std::string stored = eng::Prefs::GetString(kOneceLoginTimeKey, "");
    std::optional<DateTime> first;
    if (!stored.empty()) {
        first = ParseDateTime(stored);
        if (!first) StoredValue::ReportUnreadable(kOneceLoginTimeKey, stored);
    }
    if (first) {
        OneceTime = *first;
    } else {
        // The first start ever, or one we cannot read: this start becomes the first.
        OneceTime = CurentLoginTime;
        eng::Prefs::SetString(kOneceLoginTimeKey, DateTimeToText(OneceTime));
    }
    // Whole 24-hour periods either way round: a clock set back still counts as time passed.
    const auto elapsed = CurentLoginTime > OneceTime ? CurentLoginTime - OneceTime : OneceTime - CurentLoginTime;
    // duration_cast drops the part day: 23 hours after the first start is still day 1 and 25 hours
    // after it is day 2, whatever the calendar date.
    const auto days = std::chrono::duration_cast<std::chrono::days>(elapsed).count();
    SetCurLoginDay(static_cast<int>(days) + 1);
    eng::Log::Info("第一次于" + DateTimeToText(OneceTime) + "登录");
    eng::Log::Info("已经登录了" + std::to_string(CurLoginDay()) + "天");
}

void QelData::LoginTimeListCaculat() {
    const std::string stored = eng::Prefs::GetString(kLoginTimeListKey, "");
    std::optional<std::vector<std::string>> history;
    if (!stored.empty()) {
        history = ParseHistory(stored);
        if (!history) StoredValue::ReportUnreadable(kLoginTimeListKey, stored);
    }
    std::vector<std::string> list;
    if (history) {
        // The second entry is the newer start of a stored pair; a single entry is what a run
        // without a readable history left. With [Monday, Tuesday] stored and a start on Wednesday,
        // the list becomes [Tuesday, Wednesday].
        const std::string& previous = history->size() >= 2 ? (*history)[1] : (*history)[0];
        list = {previous, DateTimeToText(CurentLoginTime)};
    } else {
        list = {DateTimeToText(OneceTime)};
    }
    eng::Prefs::SetString(kLoginTimeListKey, nlohmann::json(list).dump());

    LoginTimeList.clear();
    // Each text here was either checked by ParseHistory or just formatted, so the parse result is
    // dereferenced directly.
    for (const std::string& entry : list) LoginTimeList.push_back(*ParseDateTime(entry));
    // A list of one, written when no history was readable, leaves LastTime untouched.
    if (LoginTimeList.size() == 2) LastTime = LoginTimeList[1];
}

int QelData::CurLoginDay() { return eng::Prefs::GetInt(kCurLoginDayKey, 1); }
void QelData::SetCurLoginDay(int value) { eng::Prefs::SetInt(kCurLoginDayKey, value); }

std::string QelData::NewHandStr() {
    std::string text = eng::Prefs::GetString(kNewHandStrKey, "");
    if (text.empty()) {
        text = kDefaultNewHand;
        eng::Prefs::SetString(kNewHandStrKey, text);
    }
    return text;
}

void QelData::SetNewHandStr(const std::string& value) { eng::Prefs::SetString(kNewHandStrKey, value); }

bool QelData::CheckGuideComplete(int guide) {
    const std::vector<int> guides = PendingGuides();
    return std::find(guides.begin(), guides.end(), guide) != guides.end();
}

void QelData::CompeletedGuide(int _guide) {
    std::vector<int> guides = PendingGuides();
    if (auto it = std::find(guides.begin(), guides.end(), _guide); it != guides.end()) guides.erase(it);
    // Finishing the last tutorial stores "[]", which is not empty text, so NewHandStr does not
    // bring "[1]" back.
    SetNewHandStr(StoredValue::IntArrayToJson(guides));
}

float QelData::gold() { return GameMain::Runtime::ValueData::gold(); }
void QelData::SetGold(float value) { GameMain::Runtime::ValueData::SetGold(value); }

}  // namespace Qel
