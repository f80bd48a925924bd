#pragma once
// One prize a bubble may carry, drawn by weight, with the picture shown on the bubble.
#include <string>

#include "game/board/RewardType.h"

namespace GameMain::Runtime {

struct BubbleNumTable {
    RewardType mType = RewardType::empty;
    float num = 0.0f;     // amount
    int weight = 0;       // relative chance, >= 0
    std::string RewardSp; // resource path of the sprite (the bubble panel loads it)
};

}  // namespace GameMain::Runtime
