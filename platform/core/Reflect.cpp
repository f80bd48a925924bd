/*
 * Reaches into SceneObject for the reflection templates, whose header only forward-declares it and
 * could not call its methods.
 */
#include "platform/core/Reflect.h"

#include "platform/core/SceneObject.h"

namespace eng::detail {

std::vector<Component*> LiveComponentsOf(SceneObject* object) { return object->components(); }
Transform* TransformOf(SceneObject* object) { return &object->transform(); }
const char* NameOf(SceneObject* object) { return object->name().c_str(); }

}  // namespace eng::detail
