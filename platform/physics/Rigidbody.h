#pragma once
// A simulated body for its object: mass, Unity-style drag, gravity on or off, kinematic mode,
// frozen axes, continuous collision detection and forces. It collides through the colliders
// on the same object; without one it still falls but touches nothing. The body lives in the
// World's PhysicsWorld from OnEnable to OnDisable, so it never outlives its object.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"

#include <cstdint>

class btRigidBody;

namespace eng {

class PhysicsWorld;
struct PhysicsBody;

// How AddForce and AddTorque read their argument (Unity's ForceMode).
enum class ForceMode {
    Force,           // newtons, integrated over the next fixed step
    Acceleration,    // m/s², integrated over the next fixed step, mass ignored
    Impulse,         // N·s, changes the velocity at once
    VelocityChange,  // m/s, changes the velocity at once, mass ignored
};

// Axes a body may not move or turn about, in world axes (Unity's values, combinable with |).
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(uint32_t(a) | uint32_t(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(uint32_t(a) & uint32_t(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) { return RigidbodyConstraints(~uint32_t(a) & 126u); }
constexpr bool HasAny(RigidbodyConstraints c) { return uint32_t(c) != 0; }

// Discrete can let a fast small body pass a thin wall between two steps; every other mode
// sweeps a sphere sized from the collider when the body moves far in one step.
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;
    static void Reflect(Reflector& r);

    // --- mass and drag ---
    float mass() const { return mass_; }
    void SetMass(float kg);  // clamped to at least 1e-7
    // Each fixed step multiplies the velocity by 1 / (1 + drag × 0.02): Unity's drag, not Bullet's.
    float drag() const { return drag_; }
    void SetDrag(float drag);  // >= 0
    float angularDrag() const { return angularDrag_; }  // the same for the angular velocity
    void SetAngularDrag(float drag);

    // --- modes ---
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    // Kinematic: moved only by its transform (writes become moves that push dynamic bodies).
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool on);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints c);  // frozen axes also lose their velocity
    bool freezeRotation() const { return (constraints_ & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation; }
    void SetFreezeRotation(bool on);
    CollisionDetectionMode collisionDetectionMode() const { return ccdMode_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);

    // --- motion (velocity of the centre of mass, m/s; angular in rad/s, world axes) ---
    Vec3 velocity() const;
    void SetVelocity(Vec3 v);
    Vec3 angularVelocity() const;
    void SetAngularVelocity(Vec3 w);
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    // The object's pose as the body holds it (equals the transform right after a step).
    Vec3 position() const;
    Quat rotation() const;
    Vec3 worldCenterOfMass() const;

    // --- rest ---
    // Speed-based: both speeds at or below the limits (sleeping bodies count). Use this, not
    // IsSleeping, to ask whether the heap has come to rest.
    static constexpr float kSettledSpeed = 0.1f;         // m/s
    static constexpr float kSettledAngularSpeed = 0.5f;  // rad/s
    bool IsSettled(float maxSpeed = kSettledSpeed, float maxAngularSpeed = kSettledAngularSpeed) const;
    // Bullet's island sleep: cheap to simulate, but a hull that rocks slowly may never sleep.
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    // --- hooks ---
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void Refresh();  // pushes settings to the body, if any
    // The Bullet body when dynamic (a resting one moves again first), else nullptr.
    btRigidBody* DynamicBody();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    CollisionDetectionMode ccdMode_ = CollisionDetectionMode::Discrete;
    // Held here while there is no body; the body is the truth while it exists.
    Vec3 velocity_{0.0f};
    Vec3 angularVelocity_{0.0f};
    PhysicsWorld* world_ = nullptr;  // set from OnEnable to OnDisable (or the world's end)
    PhysicsBody* body_ = nullptr;
};

}  // namespace eng
