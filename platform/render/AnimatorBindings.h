#pragma once
// How an Animator reaches a named float property ("CanvasGroup.alpha") on an animated object.
// A property registered here wins; otherwise "Type.field" names a reflected number field of a
// registered component type on that object, so any such field animates without registration.
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Ref.h"

namespace eng {

class Component;
class SceneObject;

// A property resolved on one object: the component and how to write the value into it.
struct FloatPropertyTarget {
    Ref<Component> component;
    std::function<void(Component&, float)> set;
};

class AnimatorBindings {
public:
    // Finds the component `property` writes on an object (nullptr when it has none), and writes.
    struct Binding {
        std::function<Component*(SceneObject&)> find;
        std::function<void(Component&, float)> set;
    };

    // --- registering ---
    // Replaces any earlier binding of the same name.
    static void RegisterFloat(std::string property, Binding binding);
    // Drops a registered binding; the reflected field serves again.
    static void UnregisterFloat(std::string_view property);

    // --- resolving ---
    // False and `error` when the object has no such component or the type no such number field.
    static bool Resolve(SceneObject& object, std::string_view property, FloatPropertyTarget& out, std::string& error);
};

}  // namespace eng
