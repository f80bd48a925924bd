#pragma once
// Internal to platform/physics: shared by the components that need a PhysicsWorld.
namespace eng {

class SceneObject;

// Logs once per run that physics components were enabled in a World without a PhysicsWorld.
void WarnNoPhysicsWorld(const SceneObject& object);

}  // namespace eng
