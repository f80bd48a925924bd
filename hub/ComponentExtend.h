#pragma once
// Fetches a component beside a given one (a button, typically), adding it when missing.
#include "platform/core/SceneObject.h"

namespace GameMain::Runtime {

class ComponentExtend {
public:
    // The T on `go`'s scene object; a new one added there when it has none.
    template <class T>
    static T* GetOrAddComponent(eng::Component* go) {
        eng::SceneObject* object = go->gameObject();
        if (T* existing = object->GetComponent<T>()) return existing;
        return object->AddComponent<T>();
    }
};

}  // namespace GameMain::Runtime
