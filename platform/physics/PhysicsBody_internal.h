#pragma once
// Internal to platform/physics: what the PhysicsWorld keeps per object that takes part in the
// simulation (its components, their Bullet shapes and the Bullet body), and math conversions.
#include "platform/core/Math.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

class Collider;
class Rigidbody;
class SceneObject;

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 ToVec3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat ToQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// One object's share of the simulation: a dynamic or kinematic body when it has an enabled
// Rigidbody, else a static one made of its enabled colliders.
struct PhysicsBody {
    SceneObject* object = nullptr;
    Rigidbody* rigidbody = nullptr;
    std::vector<Collider*> colliders;  // enabled, in the order they were enabled

    // Declared before `body` so that the body goes first and the shapes it points at last.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;  // per collider; null when shapeless
    std::vector<Vec3> centres;                              // per collider, unscaled object space
    std::unique_ptr<btCompoundShape> compound;              // only for two or more shapes
    std::unique_ptr<btEmptyShape> empty;                    // only when no collider has a shape
    std::unique_ptr<btRigidBody> body;
    // Bullet shape part (compound child, or 0) to the index in `colliders`.
    std::vector<int> partCollider;
    // The broadphase proxies this body's proxy is paired with (kept by IndexedPairCache).
    std::vector<btBroadphaseProxy*> partners;

    // The body's origin is the centre of mass: `centreOfMass` (unscaled object space) times scale.
    Vec3 centreOfMass{0.0f};
    Vec3 scale{1.0f};
    uint64_t syncedChange = 0;  // the transform's changeCount when body and transform last agreed
    int layer = 0;
    size_t index = 0;  // in PhysicsWorld::bodies_
    float drag = 0.0f;
    float angularDrag = 0.0f;
    bool inBullet = false;
    // Resting on its own: held as a fixed body (no mass, no island) while it and everything it
    // touches stay still; see PhysicsWorld::RestStillBodies.
    bool frozen = false;

    bool hasShape() const { return !partCollider.empty(); }
    Vec3 comOffset() const { return centreOfMass * scale; }
};

}  // namespace eng
