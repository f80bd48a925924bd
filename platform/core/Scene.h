#pragma once
// Queries over the active World's scene.
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

#include <vector>

namespace eng {

class Scene {
public:
    // Every live component of type T in the scene, roots in order, depth-first.
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        World* w = World::Active();
        if (!w) return out;
        for (const auto& root : w->roots()) {
            auto part = root->template GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false) {
        World* w = World::Active();
        if (!w) return nullptr;
        for (const auto& root : w->roots())
            if (T* t = root->template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    // Live root objects in order.
    static std::vector<SceneObject*> RootObjects();
};

}  // namespace eng
