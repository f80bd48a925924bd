/*
 * Each access rebuilds the key from the kind's name and the day, then goes to the preference
 * store: Win on day 3 counts under "WincurCount:3". Two records with the same kind and day
 * therefore share one count and one state.
 */
#include "game/data/EverydayLoginAwardItem.h"

#include "platform/prefs/Prefs.h"

namespace GameMain::Runtime {

std::string EverydayLoginAwardItem::CurCountKey() const {
    return std::string(TaskTypeName(taskType)) + "curCount:" + std::to_string(day);
}

std::string EverydayLoginAwardItem::GetStateKey() const {
    return std::string(TaskTypeName(taskType)) + "getState:" + std::to_string(day);
}

int EverydayLoginAwardItem::curCount() const { return eng::Prefs::GetInt(CurCountKey(), 0); }

void EverydayLoginAwardItem::SetCurCount(int value) { eng::Prefs::SetInt(CurCountKey(), value); }

int EverydayLoginAwardItem::getState() const { return eng::Prefs::GetInt(GetStateKey(), 0); }

void EverydayLoginAwardItem::SetGetState(int value) { eng::Prefs::SetInt(GetStateKey(), value); }

}  // namespace GameMain::Runtime
