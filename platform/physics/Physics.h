#pragma once
// Scene queries and settings of the active World's PhysicsWorld, as game code reaches them:
// ray casts with a layer mask and a maximum distance, gravity and the layer collision matrix.
// Without a PhysicsWorld in the active World ray casts hit nothing.
#include "platform/core/Math.h"

#include <limits>
#include <vector>

namespace eng {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

// One ray hit. Transient: read it, do not keep the pointers past the frame.
struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's body, nullptr for a static collider
    Vec3 point{0.0f};                // world space
    Vec3 normal{0.0f};               // unit, facing the ray
    float distance = 0.0f;           // from the ray's origin along its unit direction

    SceneObject* gameObject() const;
    Transform* transform() const;
};

// Rays longer than this are cut to it (also an infinite maximum distance).
inline constexpr float kMaxRayDistance = 1.0e5f;

class Physics {
public:
    // Every layer but 2, "Ignore Raycast", as in Unity.
    static constexpr int kDefaultRaycastLayers = ~(1 << 2);
    static constexpr int kAllLayers = ~0;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // --- ray casts (direction need not be unit; a zero direction hits nothing) ---
    // The nearest enabled collider whose object's layer is in `layerMask`, within maxDistance.
    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers);
    // Any ray type with `origin` and `direction` (the camera's Ray).
    template <class RayT>
        requires requires(const RayT& r) { Vec3(r.origin) + Vec3(r.direction); }
    static bool Raycast(const RayT& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers) {
        return Raycast(Vec3(ray.origin), Vec3(ray.direction), hit, maxDistance, layerMask);
    }
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                              int layerMask = kDefaultRaycastLayers);

    // --- settings ---
    static Vec3 gravity();  // (0, -9.81, 0) by default
    static void SetGravity(Vec3 g);
    // Layers 0..31; by default every layer collides with every layer.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    // --- transforms ---
    // Moves bodies to transforms written since the last step now, not at the next step (ray
    // casts do this themselves).
    static void SyncTransforms();
};

}  // namespace eng
