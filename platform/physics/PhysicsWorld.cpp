/*
 * Drives one Bullet simulation and keeps it in agreement with the scene's transforms. Colliders
 * and rigidbodies attach to one PhysicsBody per object, and attaching or detaching rebuilds that
 * object's Bullet shapes and body. A fixed step pulls in transforms written since the last sync,
 * steps Bullet, writes moving bodies back and then decides which still bodies rest as massless
 * ones; raycasts do the same pull before they look. The transform's change count, stored at every
 * sync, tells foreign writes from the world's own. Code that moves, removes, rescales or
 * reconfigures a body thaws it first, because a frozen body looks static to Bullet.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/DragDynamicsWorld_internal.h"
#include "platform/physics/HullCache_internal.h"
#include "platform/physics/HullPairAlgorithm_internal.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PairCache_internal.h"
#include "platform/physics/PhysicsBody_internal.h"
#include "platform/physics/Rigidbody.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cmath>

namespace eng {

// Members are in order of dependence: each one takes pointers only to those above it. Destruction
// runs the other way, so the world goes before the solver, broadphase and dispatcher it uses.
// Reordering them would hand out pointers to objects that are not yet built.
struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration config{HullPairAlgorithm::ConfigurationInfo()};
    btCollisionDispatcher dispatcher{&config};
    btGjkEpaPenetrationDepthSolver depth;
    HullPairAlgorithm::CreateFunc hullPairs{&depth};
    IndexedPairCache pairs;
    btDbvtBroadphase broadphase{&pairs};
    btSequentialImpulseConstraintSolver solver;
    DragDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btManifoldArray manifolds;  // scratch for WakeTouching, kept to reuse its memory
};

namespace {

// Items have the friction of Unity's default material; nothing bounces.
constexpr float kFriction = 0.6f;
// Below this a scale would make a degenerate shape.
constexpr float kMinScale = 1e-4f;

// Makes each axis finite and at least kMinScale in size while keeping its sign, so a mirrored
// object stays mirrored. An axis of 0 becomes 0.0001, -0.00002 becomes -0.0001, and NaN or
// infinity becomes 1.
Vec3 SafeScale(Vec3 s) {
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(s[i])) s[i] = 1.0f;
        if (std::fabs(s[i]) < kMinScale) s[i] = s[i] < 0 ? -kMinScale : kMinScale;
    }
    return s;
}

// Boxes take the size of the scale only; hulls may mirror.
btVector3 ShapeScaling(const btCollisionShape& shape, Vec3 s) {
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) return ToBt(glm::abs(s));
    return ToBt(s);
}

// Counts the calling thread's own CPU time, so time spent waiting or preempted does not show. The
// start value of zero stands if the clock call fails.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Filters rays by the object's current layer, one mask bit per layer: layer 3 passes when the mask
// contains 8. Demanding a shape also guarantees that partCollider has an entry, which MakeHit
// relies on.
bool VisibleToRay(const btBroadphaseProxy* proxy, uint32_t mask) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* b = static_cast<const PhysicsBody*>(object->getUserPointer());
    // An object destroyed this frame keeps its body until the end of the frame, but reads as gone.
    return b && b->hasShape() && !b->object->isDestroyed() &&
           (mask & (1u << static_cast<uint32_t>(b->object->layer()))) != 0;
}

// Keeps the nearest hit as its base class does, and also which shape part was hit, so that MakeHit
// can name the collider and not just the body.
struct ClosestMaskedRay : btCollisionWorld::ClosestRayResultCallback {
    ClosestMaskedRay(const btVector3& from, const btVector3& to, uint32_t mask)
        : ClosestRayResultCallback(from, to), mask(mask) {
        // Selects Bullet's GJK-based cast for rays against convex shapes; AllMaskedRay sets the
        // same flag, so both kinds of query test shapes the same way.
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return VisibleToRay(proxy, mask); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound, Bullet passes the child's index in m_triangleIndex; a lone convex shape
        // comes without shape info and is part 0. Overwriting is right because Bullet reports only
        // hits nearer than the last one.
        part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    uint32_t mask;
    int part = 0;
};

// Collects every hit along the ray in the order Bullet reports them, which is not by distance;
// RaycastAll sorts them afterwards.
struct AllMaskedRay : btCollisionWorld::RayResultCallback {
    struct Hit {
        const btCollisionObject* object;
        btScalar fraction;
        btVector3 normal;
        int part;
    };
    explicit AllMaskedRay(uint32_t mask) : mask(mask) {
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return VisibleToRay(proxy, mask); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        m_collisionObject = r.m_collisionObject;
        // Bullet may give the normal in the object's space; the body's rotation then takes it to
        // world space, which is what MakeHit expects.
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hits.push_back({r.m_collisionObject, r.m_hitFraction, n, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0});
        // The returned fraction is where Bullet cuts the ray off. Returning the unchanged start
        // value, not this hit's fraction, leaves farther objects in reach.
        return m_closestHitFraction;  // keep looking
    }
    uint32_t mask;
    std::vector<Hit> hits;
};

void* BulletAlloc(size_t size) { return ::operator new(size); }
void BulletFree(void* p) { ::operator delete(p); }

// Bullet's settings that are process-wide, set once before the first Bullet object exists.
bool SetUpBullet() {
    // A function-local static runs its initializer once, however many worlds are made and on
    // whichever thread. Swapping the allocator later would free memory through a function that did
    // not allocate it.
    static const bool done = [] {
        // Allocations through operator new: an allocation counter replacing it sees the physics too.
        btAlignedAllocSetCustom(&BulletAlloc, &BulletFree);
        // A touching group sleeps after this long below the sleep speeds. Bullet's 2 s kept a
        // heap of 90 items awake for 25 s, one slow wobble restarting the whole group's wait;
        // Unity's physics waits about 0.4 s.
        gDeactivationTime = PhysicsWorld::kSleepDelay;
        return true;
    }();
    return done;
}

// Turns a Bullet hit into the engine's: fraction times ray length is the distance, so 0.25 on a
// ray of length 8 gives 2. `direction` must be a unit vector, or point and distance would
// disagree.
RaycastHit MakeHit(const btCollisionObject* object, int part, btScalar fraction, const btVector3& normal,
                   Vec3 origin, Vec3 direction, float length) {
    const auto* b = static_cast<const PhysicsBody*>(object->getUserPointer());
    RaycastHit hit;
    // Parts count only colliders with a shape. With a shapeless collider 0 and shaped ones 1 and
    // 2, partCollider is {1, 2} and part 1 means collider 2. A part out of range falls back to the
    // first.
    const int index = part >= 0 && part < static_cast<int>(b->partCollider.size()) ? b->partCollider[part] : b->partCollider[0];
    hit.collider = b->colliders[static_cast<size_t>(index)];
    hit.rigidbody = b->rigidbody;
    hit.distance = static_cast<float>(fraction) * length;
    hit.point = origin + direction * hit.distance;
    Vec3 n = ToVec3(normal);
    const float len = glm::length(n);
    // A zero normal cannot be normalized, so the hit faces back along the ray instead of carrying
    // NaN.
    hit.normal = len > 0 ? n / len : -direction;
    return hit;
}

}  // namespace

// --- finding it ---

void PhysicsWorld::RegisterComponents() {
    ComponentRegistry::Register<Rigidbody>("Rigidbody");
    ComponentRegistry::Register<BoxCollider>("BoxCollider");
    ComponentRegistry::Register<MeshCollider>("MeshCollider");
}

// The comma expression runs SetUpBullet before the first Bullet object is allocated. The hull
// algorithm is registered for box-hull and for hull-box, because Bullet looks it up by the ordered
// pair of shape types.
PhysicsWorld::PhysicsWorld()
    : bullet_((SetUpBullet(), std::make_unique<Bullet>())), hulls_(std::make_unique<HullCache>(MeshCollider::kMaxHullPoints)) {
    RegisterComponents();
    // Hulls against hulls and against boxes (the walls) remember their separating axes.
    for (auto [a, b] : {std::pair{CUSTOM_CONVEX_SHAPE_TYPE, CUSTOM_CONVEX_SHAPE_TYPE},
                        std::pair{BOX_SHAPE_PROXYTYPE, CUSTOM_CONVEX_SHAPE_TYPE},
                        std::pair{CUSTOM_CONVEX_SHAPE_TYPE, BOX_SHAPE_PROXYTYPE}})
        bullet_->dispatcher.registerCollisionCreateFunc(a, b, &bullet_->hullPairs);
    // Every layer starts out colliding with every layer, itself included; IgnoreLayerCollision
    // clears bits from there.
    layerMasks_.fill(~0u);
    bullet_->world.setGravity(ToBt(gravity_));
    // Sleeping bodies keep their boxes; teleports update theirs one by one.
    bullet_->world.setForceUpdateAllAabbs(false);
}

// Components can outlive the world, so their pointers back into it are cleared and a later Detach
// finds nothing to do. Bodies leave Bullet one by one while the others still exist, since waking
// neighbours reads their PhysicsBody.
PhysicsWorld::~PhysicsWorld() {
    for (auto& b : bodies_) {
        RemoveFromBullet(*b);
        if (b->rigidbody) {
            b->rigidbody->world_ = nullptr;
            b->rigidbody->body_ = nullptr;
        }
        for (Collider* c : b->colliders) {
            c->world_ = nullptr;
            c->body_ = nullptr;
        }
    }
    bodies_.clear();
}

PhysicsWorld* PhysicsWorld::Of(const World* world) { return world ? world->GetSystem<PhysicsWorld>() : nullptr; }
PhysicsWorld* PhysicsWorld::Current() { return Of(World::Active()); }

// --- stepping ---

void PhysicsWorld::FixedStep(float fixedDeltaTime) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuSeconds();
    // Comes before the step so that Bullet starts from the poses game code asked for, not from
    // where it left the bodies.
    SyncTransforms();
    // No substeps: the World's accumulator already cut time into fixed steps.
    bullet_->world.stepSimulation(fixedDeltaTime, 0);
    // Must come before RestStillBodies: freezing makes a body static, and WriteBack skips static
    // bodies, so the final pose of a body frozen in this step would not reach its transform.
    for (auto& b : bodies_) WriteBack(*b);
    RestStillBodies();
    stepSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    stepCpuSeconds_ += ThreadCpuSeconds() - cpuStart;
}

// Finds outside writes by comparing change counts, so an untouched body costs only a few
// comparisons. Raycasts call it too, and therefore see poses written since the last step.
void PhysicsWorld::SyncTransforms() {
    for (auto& b : bodies_) {
        // Destroyed this frame, it goes at the frame's end; until then it must not push the
        // items that take its place (a retry builds the new heap where the old one lies).
        if (b->object->isDestroyed()) {
            if (b->inBullet) RemoveFromBullet(*b);
            continue;
        }
        if (b->object->layer() != b->layer) {
            // Bullet takes the filter bits when a body is added, so a new layer needs a removal
            // and a fresh add. Going from layer 2 to layer 5 changes the group from 4 to 32.
            RemoveFromBullet(*b);
            b->layer = b->object->layer();
            AddToBullet(*b);
        }
        if (b->object->transform().changeCount() != b->syncedChange) Teleport(*b);
    }
}

// Puts the body where the transform now is. Both the old and the new surroundings count: contacts
// at the old place are woken before the move, and the broadphase box is refreshed after it.
void PhysicsWorld::Teleport(PhysicsBody& b) {
    Thaw(b);
    const Transform& t = b.object->transform();
    const Vec3 scale = SafeScale(t.lossyScale());
    // Has to precede the pose, because comOffset uses the stored scale. Setting the scale is left
    // out when it is unchanged, as that would recompute shapes and inertia for a plain move.
    if (scale != b.scale) ApplyScale(b, scale);
    const Quat q = t.rotation();
    // Bullet's origin is the centre of mass, not the object's origin. With centreOfMass (0, 1, 0),
    // scale 2, no rotation and the object at y = 3, the body goes to y = 5; WriteBack subtracts
    // the same 2.
    const btTransform pose(ToBt(q), ToBt(t.position() + q * b.comOffset()));
    btRigidBody& body = *b.body;
    // Looks at contacts and the box of the old position, so it has to run before the pose changes;
    // otherwise sleeping items that lay on this body would stay in mid-air.
    WakeTouching(b);
    body.setWorldTransform(pose);
    // A kinematic body keeps its last pose as the start of this step's move; others jump.
    if (!body.isKinematicObject()) body.setInterpolationWorldTransform(pose);
    if (!body.isStaticOrKinematicObject()) body.activate(true);
    // The step refreshes boxes only for active bodies, so a static one moved here would otherwise
    // be found at its old place by rays and pairs.
    if (b.inBullet) bullet_->world.updateSingleAabb(&body);
    b.syncedChange = t.changeCount();
}

// Copies the pose only from dynamic bodies that are awake. Static and kinematic objects are led by
// their transform, and frozen bodies read as static, so they are left alone too.
void PhysicsWorld::WriteBack(PhysicsBody& b) {
    btRigidBody& body = *b.body;
    if (body.isStaticOrKinematicObject() || !body.isActive()) return;
    const btTransform& pose = body.getWorldTransform();
    // Normalizing keeps rounding errors out of the transform and out of the centre-of-mass offset
    // rotated with it.
    const Quat q = glm::normalize(ToQuat(pose.getRotation()));
    Transform& t = b.object->transform();
    t.SetRotation(q);
    t.SetPosition(ToVec3(pose.getOrigin()) - q * b.comOffset());
    // Both setters above change the transform. Recording the count after them keeps the next
    // SyncTransforms from taking the world's own write for a teleport.
    b.syncedChange = t.changeCount();
}

// --- settings ---

void PhysicsWorld::SetGravity(Vec3 g) {
    gravity_ = g;
    // Bodies with gravity off carry BT_DISABLE_WORLD_GRAVITY and keep theirs at zero.
    bullet_->world.setGravity(ToBt(g));
}

// Changes both masks to keep them symmetric: ignoring layers 3 and 5 clears bit 5 (32) in mask 3
// and bit 3 (8) in mask 5. Equal layers work as well and turn off collisions within that layer.
void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
        HEAP_ASSERT(false, "Physics::IgnoreLayerCollision: layers go from 0 to 31");
        return;
    }
    const uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
    if (ignore) {
        layerMasks_[layerA] &= ~bitB;
        layerMasks_[layerB] &= ~bitA;
    } else {
        layerMasks_[layerA] |= bitB;
        layerMasks_[layerB] |= bitA;
    }
    RefreshFilters();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    // Layers outside 0 to 31 read as not ignored; the check also keeps the shift below within the
    // width of the mask.
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
    return (layerMasks_[layerA] & (1u << layerB)) == 0;
}

uint32_t PhysicsWorld::collisionMask(int layer) const { return layer >= 0 && layer <= 31 ? layerMasks_[layer] : 0; }

// Bullet holds a copy of each body's filter bits from when it was added, so changed masks reach it
// only by taking bodies out and back in. This walks all bodies and is costly for a setting changed
// often.
void PhysicsWorld::RefreshFilters() {
    for (auto& b : bodies_) {
        RemoveFromBullet(*b);
        AddToBullet(*b);
    }
}

void PhysicsWorld::PrepareHull(const std::shared_ptr<Mesh>& mesh) {
    // The result is dropped on purpose: the call is made for the cache entry it leaves. A null
    // mesh or one without vertices is passed over.
    if (mesh && !mesh->vertices.empty()) hulls_->Get(mesh);
}

// --- queries ---

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask) {
    const float dirLength = glm::length(direction);
    // The negated comparisons also catch NaN, which a plain `<= 0` would let through. On this
    // return, and on a miss, `hit` keeps what the caller had in it.
    if (!(dirLength > 0) || !std::isfinite(dirLength) || !(maxDistance > 0)) return false;
    SyncTransforms();
    const Vec3 dir = direction / dirLength;
    // This capped length sets the ray's end and turns Bullet's fraction back into a distance in
    // MakeHit, so both must use the same value.
    const float length = std::min(maxDistance, kMaxRayDistance);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    ClosestMaskedRay cb(from, to, static_cast<uint32_t>(layerMask));
    bullet_->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    hit = MakeHit(cb.m_collisionObject, cb.part, cb.m_closestHitFraction, cb.m_hitNormalWorld, origin, dir, length);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask) {
    std::vector<RaycastHit> out;
    const float dirLength = glm::length(direction);
    if (!(dirLength > 0) || !std::isfinite(dirLength) || !(maxDistance > 0)) return out;
    SyncTransforms();
    const Vec3 dir = direction / dirLength;
    const float length = std::min(maxDistance, kMaxRayDistance);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    // An object with several colliders can appear once for each of its parts the ray goes through,
    // since compound children are tested separately.
    AllMaskedRay cb(static_cast<uint32_t>(layerMask));
    bullet_->world.rayTest(from, to, cb);
    out.reserve(cb.hits.size());
    for (const auto& h : cb.hits) out.push_back(MakeHit(h.object, h.part, h.fraction, h.normal, origin, dir, length));
    // Stable, so hits at equal distance keep the order in which Bullet reported them.
    std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

// --- statistics ---

int PhysicsWorld::awakeBodyCount() const {
    int n = 0;
    // Frozen bodies have no mass and count as static for Bullet, so they are left out just like
    // sleeping ones.
    for (const auto& b : bodies_)
        if (!b->body->isStaticOrKinematicObject() && b->body->isActive()) ++n;
    return n;
}

int PhysicsWorld::hullsComputed() const { return hulls_->computed(); }

int PhysicsWorld::pairCount() const { return bullet_->pairs.getNumOverlappingPairs(); }

int PhysicsWorld::contactCount() const {
    // Sums the points, not the touching pairs: a box resting flat with four contact points adds 4.
    // Manifolds without points add nothing.
    int n = 0;
    btDispatcher& dispatcher = bullet_->dispatcher;
    for (int i = 0, count = dispatcher.getNumManifolds(); i < count; ++i)
        n += dispatcher.getManifoldByIndexInternal(i)->getNumContacts();
    return n;
}

float PhysicsWorld::deepestPenetration(int layerMask) const {
    // Frozen bodies are let in although Bullet calls them static, because to the game they are
    // still dynamic. Real static and kinematic bodies are left out.
    auto counts = [layerMask](const btCollisionObject* o) {
        const auto* b = static_cast<const PhysicsBody*>(o->getUserPointer());
        return b && (b->frozen || !o->isStaticOrKinematicObject()) && (layerMask & (1 << b->layer)) != 0;
    };
    // Bullet's contact distance is negative when shapes overlap, so -0.02 counts as a depth of
    // 0.02. Starting from 0 means contacts across a small gap do not matter.
    float deepest = 0.0f;
    btDispatcher& dispatcher = bullet_->dispatcher;
    for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (!counts(m->getBody0()) || !counts(m->getBody1())) continue;
        for (int c = 0; c < m->getNumContacts(); ++c)
            deepest = std::max(deepest, -static_cast<float>(m->getContactPoint(c).getDistance()));
    }
    return deepest;
}

// --- attachment ---

PhysicsBody* PhysicsWorld::BodyFor(SceneObject& object) {
    // Keeps to one body per object: any component already attached leads to it. The component
    // being attached has no body yet, so a new entry is made only when its siblings have none
    // either.
    if (auto* rb = object.GetComponent<Rigidbody>(); rb && rb->body_) return rb->body_;
    for (Collider* c : object.GetComponents<Collider>())
        if (c->body_) return c->body_;
    auto b = std::make_unique<PhysicsBody>();
    b->object = &object;
    b->index = bodies_.size();
    bodies_.push_back(std::move(b));
    return bodies_.back().get();
}

// The pointers are set and the collider is listed before Rebuild, which reads the list. A full
// rebuild is needed because another shape can move the centre of mass and turn a single shape into
// a compound.
void PhysicsWorld::Attach(Collider& c) {
    PhysicsBody* b = BodyFor(*c.gameObject());
    c.world_ = this;
    c.body_ = b;
    b->colliders.push_back(&c);
    Rebuild(*b);
}

void PhysicsWorld::Detach(Collider& c) {
    PhysicsBody* b = c.body_;
    c.world_ = nullptr;
    c.body_ = nullptr;
    // No body means the world has already let go of this collider, through Forget or its own
    // destructor.
    if (!b) return;
    std::erase(b->colliders, &c);
    // A body lives as long as it has a rigidbody or a collider. After DropIfEmpty `b` is destroyed
    // and must not be used.
    if (b->colliders.empty() && !b->rigidbody)
        DropIfEmpty(*b);
    else
        Rebuild(*b);
}

// Turns an object that was static because of its colliders into a dynamic or kinematic one.
// Rebuild then finds no moving body to read from and starts with the velocity stored in the
// component.
void PhysicsWorld::Attach(Rigidbody& rb) {
    PhysicsBody* b = BodyFor(*rb.gameObject());
    rb.world_ = this;
    rb.body_ = b;
    b->rigidbody = &rb;
    Rebuild(*b);
}

void PhysicsWorld::Detach(Rigidbody& rb) {
    PhysicsBody* b = rb.body_;
    // A frozen body reads as static, so without this the test below would fail and the component
    // would keep an old velocity instead of the present zero.
    if (b) Thaw(*b);
    if (b && b->body && !b->body->isStaticOrKinematicObject()) {
        // Kept for a later OnEnable, as Unity keeps a deactivated body's velocity.
        rb.velocity_ = ToVec3(b->body->getLinearVelocity());
        rb.angularVelocity_ = ToVec3(b->body->getAngularVelocity());
    }
    rb.world_ = nullptr;
    rb.body_ = nullptr;
    if (!b) return;
    b->rigidbody = nullptr;
    if (b->colliders.empty())
        DropIfEmpty(*b);
    else
        Rebuild(*b);
}

// Only writes the components' link fields and calls nothing on them. With the rigidbody cleared
// first, the Thaw inside DropIfEmpty does not read its mass either.
void PhysicsWorld::Forget(PhysicsBody& b) {
    if (b.rigidbody) {
        b.rigidbody->world_ = nullptr;
        b.rigidbody->body_ = nullptr;
        b.rigidbody = nullptr;
    }
    for (Collider* c : b.colliders) {
        c->world_ = nullptr;
        c->body_ = nullptr;
    }
    b.colliders.clear();
    DropIfEmpty(b);
}

// Does not test for emptiness; the callers do. The last body takes the free slot and its new
// index: dropping 1 of five moves body 4 to slot 1. `b` is destroyed by the pop, so its index is
// read beforehand.
void PhysicsWorld::DropIfEmpty(PhysicsBody& b) {
    RemoveFromBullet(b);
    const size_t i = b.index;
    if (i + 1 != bodies_.size()) {
        std::swap(bodies_[i], bodies_.back());
        bodies_[i]->index = i;
    }
    bodies_.pop_back();
}

// --- Bullet objects ---

void PhysicsWorld::WakeTouching(const PhysicsBody& b) {
    // Outside the world there is no proxy and no contact to look up. This also lets
    // RemoveFromBullet be called on a body that is already out.
    if (!b.inBullet) return;
    btCollisionObject* self = b.body.get();
    btBroadphaseProxy* proxy = self->getBroadphaseHandle();
    if (!proxy) return;
    // Only bodies whose boxes overlap this one's can touch it: ask the broadphase for those
    // and look up each pair's contacts, instead of walking every manifold of the world (a
    // level build and a level's end would pay for the whole heap once per item).
    struct Neighbours : btBroadphaseAabbCallback {
        PhysicsWorld* world;
        btBroadphaseProxy* self;
        btOverlappingPairCache* pairs;
        btManifoldArray* manifolds;
        bool process(const btBroadphaseProxy* other) override {
            auto* object = static_cast<btCollisionObject*>(other->m_clientObject);
            auto* body = object ? static_cast<PhysicsBody*>(object->getUserPointer()) : nullptr;
            // Fixed and kinematic neighbours have no sleep to be woken from, except frozen ones,
            // which only look fixed. Returning true goes on to the next overlap.
            if (other == self || !object || (object->isStaticOrKinematicObject() && !(body && body->frozen))) return true;
            btBroadphasePair* pair = pairs->findPair(self, const_cast<btBroadphaseProxy*>(other));
            // Without an algorithm the pair has not been through narrow-phase collision, so it has
            // no contacts yet.
            if (!pair || !pair->m_algorithm) return true;
            // getAllContactManifolds appends, so the shared scratch array has to be emptied for
            // each pair.
            manifolds->resize(0);
            pair->m_algorithm->getAllContactManifolds(*manifolds);
            for (int i = 0; i < manifolds->size(); ++i) {
                // Overlapping boxes can have a manifold without the shapes touching; only real
                // contact points wake the neighbour.
                if ((*manifolds)[i]->getNumContacts() > 0) {
                    // Gives the mass back before waking; activation alone would leave the
                    // neighbour massless and unable to fall. activate also resets its sleep timer.
                    if (body) world->Thaw(*body);
                    object->activate(true);
                    break;
                }
            }
            return true;
        }
    } neighbours;
    neighbours.world = this;
    neighbours.self = proxy;
    neighbours.pairs = bullet_->broadphase.getOverlappingPairCache();
    neighbours.manifolds = &bullet_->manifolds;
    bullet_->broadphase.aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, neighbours);
}

// The order counts: removal deletes the broadphase proxy and the contacts with it, so neighbours
// have to be found and woken first.
void PhysicsWorld::RemoveFromBullet(PhysicsBody& b) {
    // Out of the world a fixed body would come back static.
    Thaw(b);
    // Bullet leaves sleeping neighbours where they are; what lay on this body must fall.
    WakeTouching(b);
    if (b.inBullet) bullet_->world.removeRigidBody(b.body.get());
    b.inBullet = false;
}

void PhysicsWorld::AddToBullet(PhysicsBody& b) {
    // Safe to repeat. A destroyed object is refused, so that a layer change or a filter refresh
    // does not bring back what SyncTransforms took out.
    if (!b.body || b.inBullet || b.object->isDestroyed()) return;
    // A body without a shape pairs with nothing; its layer still decides for the others.
    const int group = b.hasShape() ? static_cast<int>(1u << static_cast<uint32_t>(b.layer)) : 0;
    const int mask = b.hasShape() ? static_cast<int>(layerMasks_[static_cast<size_t>(b.layer)]) : 0;
    bullet_->world.addRigidBody(b.body.get(), group, mask);
    b.inBullet = true;
}

// Starts again from the attached components in a fixed order: save velocity, leave Bullet, free
// the old objects, build shapes, body, scale and pose, add, apply settings and restore velocity.
// Nothing but the velocity is carried over from the old body.
void PhysicsWorld::Rebuild(PhysicsBody& b) {
    Thaw(b);
    Vec3 velocity{0.0f}, angularVelocity{0.0f};
    // A live dynamic body has the newest velocity. Otherwise the component's stored one applies,
    // such as the one saved by Detach before a disable.
    if (b.body && !b.body->isStaticOrKinematicObject()) {
        velocity = ToVec3(b.body->getLinearVelocity());
        angularVelocity = ToVec3(b.body->getAngularVelocity());
    } else if (b.rigidbody) {
        velocity = b.rigidbody->velocity_;
        angularVelocity = b.rigidbody->angularVelocity_;
    }
    RemoveFromBullet(b);
    // Users are freed before what they point at: the body first, then the compound, then the
    // shapes.
    b.body.reset();
    b.compound.reset();
    b.empty.reset();
    b.shapes.clear();
    b.centres.clear();
    b.partCollider.clear();

    const Transform& t = b.object->transform();
    b.scale = SafeScale(t.lossyScale());
    b.layer = b.object->layer();

    // Shapes, and the centre of mass as the volume-weighted middle of their boxes.
    float totalWeight = 0.0f;
    Vec3 weighted{0.0f};
    for (size_t i = 0; i < b.colliders.size(); ++i) {
        Vec3 centre{0.0f};
        std::unique_ptr<btCollisionShape> shape = b.colliders[i]->BuildShape(*this, centre);
        if (shape) {
            // Measured before the object's scale is applied. Boxes of volume 1 at x = 0 and volume
            // 3 at x = 4 give a centre of mass at x = 12 / 4 = 3.
            btVector3 lo, hi;
            shape->getAabb(btTransform::getIdentity(), lo, hi);
            const btVector3 size = hi - lo;
            // The floor gives a completely flat shape some weight, so a body with shapes does not
            // end up dividing by zero.
            const float weight = std::max(1e-9f, static_cast<float>(size.x() * size.y() * size.z()));
            weighted += centre * weight;
            totalWeight += weight;
            b.partCollider.push_back(static_cast<int>(i));
        }
        // Null shapes are stored too, so shapes and centres keep the same indices as colliders.
        // Only partCollider skips the shapeless ones.
        b.shapes.push_back(std::move(shape));
        b.centres.push_back(centre);
    }
    b.centreOfMass = totalWeight > 0 ? weighted / totalWeight : Vec3(0.0f);

    btCollisionShape* root = nullptr;
    if (b.partCollider.empty()) {
        b.empty = std::make_unique<btEmptyShape>();
        root = b.empty.get();
    } else if (b.partCollider.size() == 1) {
        // A lone shape needs no offset: its centre is the centre of mass, and that is where the
        // body's origin lies.
        root = b.shapes[static_cast<size_t>(b.partCollider[0])].get();
    } else {
        b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.partCollider.size()));
        for (int index : b.partCollider) {
            // Children go in at the origin for now; ApplyScale below moves each to its place
            // relative to the centre of mass.
            b.compound->addChildShape(btTransform::getIdentity(), b.shapes[static_cast<size_t>(index)].get());
        }
        root = b.compound.get();
    }

    const bool dynamic = b.rigidbody && !b.rigidbody->isKinematic_;
    // Zero mass is how Bullet tells fixed and kinematic bodies from dynamic ones. There is no
    // motion state, since Teleport and WriteBack copy poses themselves.
    btRigidBody::btRigidBodyConstructionInfo info(dynamic ? b.rigidbody->mass_ : 0.0f, nullptr, root);
    info.m_friction = kFriction;
    info.m_restitution = 0.0f;
    b.body = std::make_unique<btRigidBody>(info);
    // Leads from contacts and ray hits back to the PhysicsBody. The address stays valid when
    // bodies_ is reordered, as the vector holds pointers.
    b.body->setUserPointer(&b);
    if (b.rigidbody && b.rigidbody->isKinematic_) {
        b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Keeps Bullet from putting a kinematic body to sleep while game code may still move it.
        b.body->setActivationState(DISABLE_DEACTIVATION);
    }
    ApplyScale(b, b.scale);  // also sets mass, inertia and CCD sizes

    const Quat q = t.rotation();
    const btTransform pose(ToBt(q), ToBt(t.position() + q * b.comOffset()));
    b.body->setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the difference between these two poses.
    // Without this line the first step would see a jump from the world's origin.
    b.body->setInterpolationWorldTransform(pose);
    b.syncedChange = t.changeCount();
    AddToBullet(b);
    ApplyBodySettings(b);
    if (dynamic) {
        // Runs last because ApplyBodySettings sets the axis factors. Multiplying by them keeps a
        // saved velocity from moving the body along a constrained axis.
        b.body->setLinearVelocity(ToBt(velocity) * b.body->getLinearFactor());
        b.body->setAngularVelocity(ToBt(angularVelocity) * b.body->getAngularFactor());
    }
}

// Rescales in place, without a rebuild. Whatever depends on size follows: child positions,
// inertia, CCD sizes and the broadphase box.
void PhysicsWorld::ApplyScale(PhysicsBody& b, Vec3 scale) {
    Thaw(b);
    b.scale = scale;
    for (auto& shape : b.shapes)
        if (shape) shape->setLocalScaling(ShapeScaling(*shape, scale));
    if (b.compound) {
        for (int child = 0; child < b.compound->getNumChildShapes(); ++child) {
            const size_t index = static_cast<size_t>(b.partCollider[static_cast<size_t>(child)]);
            btTransform local = btTransform::getIdentity();
            // Offsets are measured from the centre of mass and then scaled. Centres at x = 0 and 4
            // with the centre of mass at 3 and scale 2 give children at -6 and 2.
            local.setOrigin(ToBt((b.centres[index] - b.centreOfMass) * scale));
            // `false` puts off the compound's bounds, which are then worked out once after all
            // children have moved.
            b.compound->updateChildTransform(child, local, false);
        }
        b.compound->recalculateLocalAabb();
    }
    if (!b.body) return;
    btRigidBody& body = *b.body;
    const bool dynamic = b.rigidbody && !b.rigidbody->isKinematic_;
    if (dynamic) ApplyMass(b);
    // CCD from the thinnest half-size: sweep once a step moves further than that, with a sphere
    // that stays inside the shape.
    if (dynamic && b.hasShape() && b.rigidbody->ccdMode_ != CollisionDetectionMode::Discrete) {
        btVector3 lo, hi;
        body.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 half = (hi - lo) * 0.5f;
        // A box of 1 x 0.4 x 2 has half-sizes 0.5, 0.2 and 1, so sweeping starts beyond 0.2 per
        // step, with a sphere of radius 0.1.
        const float thinnest = static_cast<float>(std::min({half.x(), half.y(), half.z()}));
        body.setCcdMotionThreshold(thinnest);
        body.setCcdSweptSphereRadius(thinnest * 0.5f);
    } else {
        // A threshold of zero turns Bullet's continuous test off, also when an earlier mode had
        // turned it on.
        body.setCcdMotionThreshold(0.0f);
        body.setCcdSweptSphereRadius(0.0f);
    }
    if (b.inBullet) bullet_->world.updateSingleAabb(&body);
}

// Needs both a body and a rigidbody. Setting a mass above zero also clears Bullet's static flag,
// which is how Thaw undoes Freeze.
void PhysicsWorld::ApplyMass(PhysicsBody& b) {
    btRigidBody& body = *b.body;
    const float mass = b.rigidbody->mass_;
    // A cube of side 1 has inertia m * (1 + 1) / 12 = m / 6 about each axis. Without it a
    // shapeless body would have zero inertia and could not be turned by torques.
    btVector3 inertia(mass / 6.0f, mass / 6.0f, mass / 6.0f);  // a unit cube when shapeless
    if (b.hasShape()) body.getCollisionShape()->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
    // setMassProps changes only the inertia in body space; this brings the world-space tensor into
    // line with the present rotation.
    body.updateInertiaTensor();
}

void PhysicsWorld::ApplyBodySettings(PhysicsBody& b) {
    if (!b.body || !b.rigidbody) return;
    // Bullet computes the gravity force from the mass, and a frozen body has none, so the mass has
    // to be back before setGravity.
    Thaw(b);
    const Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body;
    b.drag = rb.drag_;
    b.angularDrag = rb.angularDrag_;
    // Bullet's own damping stays off; the drag values are kept on the PhysicsBody instead.
    body.setDamping(0.0f, 0.0f);
    if (rb.isKinematic_) return;

    if (rb.useGravity_) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBt(gravity_));
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    // Gives 0 for a constrained axis and 1 for a free one. FreezePositionY makes the linear factor
    // (1, 0, 1), and a velocity of (1, -3, 2) becomes (1, 0, 2).
    auto on = [&rb](RigidbodyConstraints c) { return HasAny(rb.constraints_ & c) ? 0.0f : 1.0f; };
    const btVector3 linear(on(RigidbodyConstraints::FreezePositionX), on(RigidbodyConstraints::FreezePositionY),
                           on(RigidbodyConstraints::FreezePositionZ));
    const btVector3 angular(on(RigidbodyConstraints::FreezeRotationX), on(RigidbodyConstraints::FreezeRotationY),
                            on(RigidbodyConstraints::FreezeRotationZ));
    body.setLinearFactor(linear);
    body.setAngularFactor(angular);
    // The factors only hold back later forces and impulses, so motion already under way on a newly
    // constrained axis has to be removed here.
    body.setLinearVelocity(body.getLinearVelocity() * linear);
    body.setAngularVelocity(body.getAngularVelocity() * angular);
    body.setSleepingThresholds(kSleepLinearSpeed, kSleepAngularSpeed);
    // A sleeping body would not react to changed gravity or constraints until something else woke
    // it.
    body.activate(true);
}

// --- resting on its own ---

void PhysicsWorld::RestStillBodies() {
    // Works in two passes: contacts first mark bodies while all states are unchanged, then bodies
    // freeze or thaw. Doing both at once would make the result depend on the order of contacts.
    enum RestMark : uint8_t { kHeld = 1, kWoken = 2 };
    std::vector<uint8_t>& marks = restMarks_;
    marks.assign(bodies_.size(), 0);
    auto movable = [](const PhysicsBody& b) { return b.rigidbody && !b.rigidbody->isKinematic_ && !b.frozen && b.inBullet; };
    // Decides whether a body disturbs what it touches. Frozen, sleeping and static bodies do not;
    // an awake kinematic body does even when it stands still.
    auto still = [](const btRigidBody& body, const PhysicsBody& b) {
        if (b.frozen || !body.isActive()) return true;
        if (b.rigidbody && b.rigidbody->isKinematic_) return false;  // moved by game code
        // The limit is lower than the one for freezing: a body that has been slow for 0.6 s no
        // longer disturbs its neighbours, but it must reach kRestDelay of 1 s to freeze itself.
        return body.isStaticObject() || body.getDeactivationTime() >= kSleepDelay;
    };
    btDispatcher& dispatcher = bullet_->dispatcher;
    for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        // A manifold can outlive the contact while the boxes still overlap; without points the
        // bodies do not touch.
        if (m->getNumContacts() == 0) continue;
        const auto* o0 = static_cast<const btRigidBody*>(m->getBody0());
        const auto* o1 = static_cast<const btRigidBody*>(m->getBody1());
        auto* b0 = static_cast<PhysicsBody*>(o0->getUserPointer());
        auto* b1 = static_cast<PhysicsBody*>(o1->getUserPointer());
        if (!b0 || !b1) continue;
        // A moving body holds its neighbours awake and wakes resting ones.
        if (!still(*o1, *b1)) marks[b0->index] |= b0->frozen ? kWoken : kHeld;
        if (!still(*o0, *b0)) marks[b1->index] |= b1->frozen ? kWoken : kHeld;
    }
    for (auto& b : bodies_) {
        btRigidBody& body = *b->body;
        const uint8_t mark = marks[b->index];
        if (b->frozen) {
            // Wakes only bodies in direct contact with a moving one. If a thawed body then moves,
            // later steps pass the waking on through the pile.
            if (mark & kWoken) Thaw(*b);
        } else if (!(mark & kHeld) && movable(*b) && body.isActive() &&
                   body.getActivationState() != DISABLE_DEACTIVATION && body.getDeactivationTime() >= kRestDelay) {
            Freeze(*b);
        }
    }
}

// The caller checks that the body is dynamic, in the world and still. Collision shapes stay as
// they are, so others can go on resting on it.
void PhysicsWorld::Freeze(PhysicsBody& b) {
    btRigidBody& body = *b.body;
    // Drops the last slow drift, so that a later Thaw starts from rest.
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    // No mass makes it a fixed body: the solver does not push it, and a fixed body joins no
    // touching group, so the group around it can sleep without it and it without the group.
    body.setMassProps(0.0f, btVector3(0, 0, 0));
    body.updateInertiaTensor();
    body.setActivationState(ISLAND_SLEEPING);
    b.frozen = true;
}

// Returns at once for a body that is not frozen, so changing code can call it without checking.
void PhysicsWorld::Thaw(PhysicsBody& b) {
    if (!b.frozen) return;
    b.frozen = false;
    // Forget clears the rigidbody first; the body then stays massless, which does not matter as it
    // is about to be removed.
    if (b.rigidbody) ApplyMass(b);
    // Awake but still as it was: it does not count as moving for its neighbours until it moves.
    b.body->setActivationState(ACTIVE_TAG);
}

}  // namespace eng
