#pragma once
// One entry of a level row: a kind and how many different templates of it the level holds.
// Each chosen template yields exactly three items.
#include "game/board/ModelType.h"

namespace GameMain::Runtime {

struct ModelItem {
    ModelType modelType = ModelType::animal;
    int count = 0;  // <= 0 adds nothing; never more than the kind has templates
};

}  // namespace GameMain::Runtime
