#pragma once
// Fetches a component of a scene object, adding it when missing.
#include "platform/core/SceneObject.h"

namespace GameMain::Runtime {

class ComponentHelp {
public:
    // The T on `go`; a new one added when it has none.
    template <class T>
    static T* AddOrAddComponent(eng::SceneObject* go) {
        if (T* existing = go->GetComponent<T>()) return existing;
        return go->AddComponent<T>();
    }
};

}  // namespace GameMain::Runtime
