/*
 * Lists the active World's root objects in order without destroyed ones; no World gives an empty
 * list.
 */
#include "platform/core/Scene.h"

namespace eng {

std::vector<SceneObject*> Scene::RootObjects() {
    std::vector<SceneObject*> out;
    if (World* w = World::Active()) {
        for (const auto& root : w->roots())
            if (!root->isDestroyed()) out.push_back(root.get());
    }
    return out;
}

}  // namespace eng
