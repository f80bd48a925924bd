#pragma once
// The rigid-body simulation of one World, over Bullet, as a WorldSystem stepping at the fixed
// step (0.02 s; a 1/60 s frame runs zero or one step). Each step: bodies whose transform game
// code wrote since the last step are teleported there (kinematic ones moved), the world steps,
// then the transforms of moving dynamic bodies follow their bodies. Single-threaded and
// deterministic: the same scene built in the same order steps to the same bits.
// Add it to the World before enabling any Rigidbody or Collider: world.AddSystem<PhysicsWorld>().
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

class Collider;
class Rigidbody;
class SceneObject;
struct PhysicsBody;
class HullCache;
class Mesh;

class PhysicsWorld : public WorldSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;  // detaches every component still attached
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- component types ---
    // Registers Rigidbody, BoxCollider and MeshCollider for templates (a static library may drop
    // their own registrations). The constructor calls it; calling it again is harmless.
    static void RegisterComponents();

    // --- finding it ---
    static PhysicsWorld* Of(const World* world);  // nullptr when the world has none
    static PhysicsWorld* Current();              // of World::Active()

    // --- stepping ---
    void FixedStep(float fixedDeltaTime) override;
    // Teleports bodies whose transform was written since they were last synced.
    void SyncTransforms();

    // --- settings ---
    Vec3 gravity() const { return gravity_; }
    void SetGravity(Vec3 g);
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    // The layers `layer` collides with, one bit per layer.
    uint32_t collisionMask(int layer) const;
    // Computes the collision hull of a mesh ahead of the first collider that uses it (a loading
    // screen does it for the items to come); the hull is kept while the mesh lives.
    void PrepareHull(const std::shared_ptr<Mesh>& mesh);

    // --- queries ---
    bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask);
    std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask);

    // --- statistics ---
    int bodyCount() const { return static_cast<int>(bodies_.size()); }  // static ones included
    int awakeBodyCount() const;  // dynamic bodies not asleep
    int hullsComputed() const;   // hull computations so far (one per distinct mesh)
    int pairCount() const;       // broadphase pairs (boxes that overlap) after the last step
    int contactCount() const;    // contact points of the last step
    // Deepest penetration between two dynamic bodies on layers of `layerMask`, in units (0 when
    // none overlap), from the contacts of the last step. Resting contacts sink by about the margins.
    float deepestPenetration(int layerMask) const;
    // Seconds spent in FixedStep since the world was made, of wall-clock and of the stepping
    // thread's CPU time (benchmarks take differences).
    double stepSeconds() const { return stepSeconds_; }
    double stepCpuSeconds() const { return stepCpuSeconds_; }

    // Bullet's sleep: a body is a candidate while slower than these, and its whole touching
    // group sleeps after kSleepDelay of that. Sized for items about 1 unit across (Bullet's
    // defaults suit bodies metres large); the same limits as Rigidbody::IsSettled.
    static constexpr float kSleepLinearSpeed = 0.1f;   // m/s
    static constexpr float kSleepAngularSpeed = 0.5f;  // rad/s
    static constexpr float kSleepDelay = 0.5f;         // s
    // A group sleeps only when all of it is still at once, and in a heap of hundreds a few
    // items always rock somewhere. A body still for this long whose every touching body is
    // still too rests on its own (as a fixed body, out of the group) until something that
    // touches it moves, something moves it, or what it lies on goes.
    static constexpr float kRestDelay = 1.0f;  // s

private:
    friend class Collider;
    friend class Rigidbody;
    friend class MeshCollider;

    // Component attachment: called from the components' OnEnable and OnDisable.
    void Attach(Collider& c);
    void Detach(Collider& c);
    void Attach(Rigidbody& rb);
    void Detach(Rigidbody& rb);
    PhysicsBody* BodyFor(SceneObject& object);
    void DropIfEmpty(PhysicsBody& b);
    // Drops the body and detaches all its components, touching none of them (their object may
    // be half torn down): the destructors' path when OnDisable did not run.
    void Forget(PhysicsBody& b);
    // Makes the Bullet objects anew from the components (keeping the velocity).
    void Rebuild(PhysicsBody& b);
    void RemoveFromBullet(PhysicsBody& b);
    // Wakes the sleeping bodies in contact with `b` (it leaves, moves or changes shape).
    void WakeTouching(const PhysicsBody& b);
    void AddToBullet(PhysicsBody& b);
    void ApplyScale(PhysicsBody& b, Vec3 scale);
    void ApplyBodySettings(PhysicsBody& b);
    void Teleport(PhysicsBody& b);
    void WriteBack(PhysicsBody& b);
    // Resting bodies: after each step, still bodies among still neighbours rest, and resting
    // ones touched by a moving body move again. Freeze and Thaw switch one body.
    void RestStillBodies();
    void Freeze(PhysicsBody& b);
    void Thaw(PhysicsBody& b);
    void ApplyMass(PhysicsBody& b);
    void RefreshFilters();
    HullCache& hulls() { return *hulls_; }

    struct Bullet;
    std::unique_ptr<Bullet> bullet_;
    std::unique_ptr<HullCache> hulls_;
    // In creation order; a body's index lives in it (swap-remove keeps runs reproducible).
    std::vector<std::unique_ptr<PhysicsBody>> bodies_;
    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    // Bit j of layerMasks_[i]: layers i and j collide. Kept symmetric.
    std::array<uint32_t, 32> layerMasks_;
    std::vector<uint8_t> restMarks_;  // per body, scratch of RestStillBodies
    double stepSeconds_ = 0.0;
    double stepCpuSeconds_ = 0.0;
};

}  // namespace eng
