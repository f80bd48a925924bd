/*
 * Forwards static calls to the PhysicsWorld of the active World, looked up anew on each call, so
 * no state is held here. Without such a world, queries return a neutral answer quietly, while the
 * two calls that change settings go through Required and log a warning.
 */
#include "platform/physics/Physics.h"

#include "platform/core/SceneObject.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace eng {

// The collider is null in a hit that was never filled in, so both accessors check it first.
SceneObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

namespace {
PhysicsWorld* Required(const char* what) {
    PhysicsWorld* w = PhysicsWorld::Current();
    // `what` is the name of the calling method, so the warning shows which setting was dropped.
    if (!w) Log::Warning(std::string("Physics::") + what + ": the active World has no PhysicsWorld; nothing changed");
    return w;
}
}  // namespace

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask) {
    PhysicsWorld* w = PhysicsWorld::Current();
    // Without a world the call stops before `hit` is touched, so it keeps its former contents;
    // read it only after true.
    return w && w->Raycast(origin, direction, hit, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->RaycastAll(origin, direction, maxDistance, layerMask) : std::vector<RaycastHit>{};
}

Vec3 Physics::gravity() {
    PhysicsWorld* w = PhysicsWorld::Current();
    // The fallback equals the documented default, so callers can compute with it before a world
    // exists.
    return w ? w->gravity() : Vec3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(Vec3 g) {
    if (PhysicsWorld* w = Required("SetGravity")) w->SetGravity(g);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsWorld* w = Required("IgnoreLayerCollision")) w->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsWorld* w = PhysicsWorld::Current();
    // Without a world no pair of layers counts as ignored.
    return w && w->GetIgnoreLayerCollision(layerA, layerB);
}

void Physics::SyncTransforms() {
    // With no world there are no bodies to move, so this stays silent, unlike the setters.
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SyncTransforms();
}

}  // namespace eng
