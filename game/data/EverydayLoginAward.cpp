/*
 * Fills a day's record by casting each index from 0 upward to its TaskType.
 */
#include "game/data/EverydayLoginAward.h"

namespace GameMain::Runtime {

EverydayLoginAward::EverydayLoginAward(int loginDay) : day(loginDay) {
    Items.reserve(kTaskTypeCount);
    for (int i = 0; i < kTaskTypeCount; ++i) Items.emplace_back(static_cast<TaskType>(i), loginDay);
}

}  // namespace GameMain::Runtime
