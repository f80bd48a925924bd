/*
 * Keeps the warning to one per process with a function-local flag, so only the first object to
 * arrive is named and later ones return silently.
 */
#include "platform/physics/PhysicsWorld_internal.h"

#include "platform/core/SceneObject.h"
#include "platform/log/Log.h"

namespace eng {

void WarnNoPhysicsWorld(const SceneObject& object) {
    static bool warned = false;
    if (warned) return;
    warned = true;
    Log::Warning("physics component on \"" + object.name() +
                 "\" enabled in a World without a PhysicsWorld; it has no body (add one with "
                 "world.AddSystem<PhysicsWorld>() before enabling physics components)");
}

}  // namespace eng
