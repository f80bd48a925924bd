#pragma once
// The item templates of one kind. Every template carries an InitialObjectItem and a mesh
// renderer on its root (checked when the table is loaded).
#include <vector>

#include "game/board/ModelType.h"
#include "platform/core/Resources.h"

namespace eng {
class SceneObject;
}

namespace GameMain::Runtime {

struct ModelItemTemplate {
    ModelType modelType = ModelType::animal;
    // Prototypes owned by the resource cache; their settings change as levels are built.
    std::vector<eng::AssetRef<eng::SceneObject>> GOs;
};

}  // namespace GameMain::Runtime
