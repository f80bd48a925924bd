#pragma once
// One daily task of one login day. The record holds only its kind and day; the progress count
// and the claim state live in the preference store and are read or written on every access.
#include <string>

#include "game/data/TaskType.h"

namespace GameMain::Runtime {

class EverydayLoginAwardItem {
public:
    EverydayLoginAwardItem(TaskType type, int loginDay) : taskType(type), day(loginDay) {}

    // --- progress count, stored under "<kind>curCount:<day>" (default 0) ---
    int curCount() const;
    void SetCurCount(int value);

    // --- claim state, stored under "<kind>getState:<day>": 0 not claimable, 1 claimable, 2 claimed ---
    int getState() const;
    void SetGetState(int value);

    // The store keys of this record.
    std::string CurCountKey() const;
    std::string GetStateKey() const;

    TaskType taskType;
    int day;
};

}  // namespace GameMain::Runtime
