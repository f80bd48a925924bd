#pragma once
// One prize of the level screen's reward bar, drawn by weight.
#include "game/board/RewardType.h"

namespace GameMain::Runtime {

struct RandomRewards_Item {
    RewardType mRewardType = RewardType::empty;
    int mWeight = 0;     // relative chance, >= 0
    float mNum = 0.0f;   // amount
};

}  // namespace GameMain::Runtime
