#pragma once
// One row of the level table: the level's countdown and its kinds. level, SumModelCount and
// RewardNum are the author's notes and are only logged.
#include <vector>

#include "game/board/ModelItem.h"

namespace GameMain::Runtime {

struct LevelItem {
    int level = 0;
    int levelTime = 0;  // countdown, seconds
    int SumModelCount = 0;
    int RewardNum = 0;
    std::vector<ModelItem> Models;  // in order
};

}  // namespace GameMain::Runtime
