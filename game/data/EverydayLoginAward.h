#pragma once
// The daily task records of one login day: one item per task kind, in TaskType order. Made on
// demand by ValueData::GetCurDayAward and kept for the run; not stored itself.
#include <vector>

#include "game/data/EverydayLoginAwardItem.h"

namespace GameMain::Runtime {

class EverydayLoginAward {
public:
    // A record for `loginDay` with one item per TaskType, ascending.
    explicit EverydayLoginAward(int loginDay);

    int day;
    std::vector<EverydayLoginAwardItem> Items;
};

}  // namespace GameMain::Runtime
