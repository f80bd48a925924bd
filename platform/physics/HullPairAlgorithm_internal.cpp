#include "platform/physics/HullPairAlgorithm_internal.h"

#include "platform/physics/FastHullShape_internal.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <new>

namespace eng {

namespace {

// GJK stops when a new support point brings it no nearer than this share of the distance
// squared (as Bullet's own GJK).
constexpr btScalar kRelativeError2 = btScalar(1e-6);
// Closest points nearer than this, squared, mean the cores touch: depth comes from EPA.
constexpr btScalar kTouching2 = btScalar(1e-6);
// Cores nearer than this may overlap where GJK cannot tell; EPA is asked too and its deeper
// answer wins (as Bullet's own GJK does).
constexpr btScalar kNearCores = btScalar(0.01);
// More is a degenerate case (it takes about 3 to 8); EPA answers it.
constexpr int kMaxIterations = 64;

// One shape of the pair without its margin: item hulls (the only custom convex shape here) are
// searched without the virtual call.
struct Core {
    const btConvexShape* shape;
    const FastHullShape* hull;
    const btTransform& pose;
    Core(const btConvexShape* s, const btTransform& p)
        : shape(s), hull(s->getShapeType() == CUSTOM_CONVEX_SHAPE_TYPE ? static_cast<const FastHullShape*>(s) : nullptr), pose(p) {}
    // The farthest point in a world direction, world space.
    btVector3 Farthest(const btVector3& direction) const {
        const btVector3 local = direction * pose.getBasis();
        return pose(hull ? hull->Support(local) : shape->localGetSupportVertexWithoutMarginNonVirtual(local));
    }
    // What a corner is measured in: a hull's corners are its points times its scaling, a box's
    // are its half sizes with signs. A corner kept in these units stays a corner when the
    // shape is scaled.
    btVector3 Extent() const {
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) return static_cast<const btBoxShape*>(shape)->getHalfExtentsWithoutMargin();
        return shape->getLocalScaling();
    }
    HullPairAlgorithm::Corner Keep(const btVector3& world, const btVector3& extent) const {
        const btVector3 unit = pose.invXform(world) / extent;
        return {static_cast<float>(unit.x()), static_cast<float>(unit.y()), static_cast<float>(unit.z())};
    }
    btVector3 At(const HullPairAlgorithm::Corner& c, const btVector3& extent) const { return pose(btVector3(c[0], c[1], c[2]) * extent); }
};

}  // namespace

HullPairAlgorithm::HullPairAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* a,
                                     const btCollisionObjectWrapper* b, btConvexPenetrationDepthSolver* depth)
    : btActivatingCollisionAlgorithm(info, a, b), depth_(depth) {}

HullPairAlgorithm::~HullPairAlgorithm() {
    if (manifold_) m_dispatcher->releaseManifold(manifold_);
}

void HullPairAlgorithm::processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                                         const btDispatcherInfo&, btManifoldResult* result) {
    if (!manifold_) manifold_ = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
    result->setPersistentManifold(manifold_);
    const auto* shapeA = static_cast<const btConvexShape*>(a->getCollisionShape());
    const auto* shapeB = static_cast<const btConvexShape*>(b->getCollisionShape());
    const btTransform& poseA = a->getWorldTransform();
    const btTransform& poseB = b->getWorldTransform();
    const Core coreA(shapeA, poseA), coreB(shapeB, poseB);
    const btScalar marginA = shapeA->getMargin(), marginB = shapeB->getMargin();
    const btScalar reach = marginA + marginB + manifold_->getContactBreakingThreshold() + result->m_closestPointDistanceThreshold;

    btVoronoiSimplexSolver simplex;
    simplex.reset();
    btVector3 v = axis_;
    btScalar distance2 = BT_LARGE_FLOAT;
    // The corners of the closest feature the last step ended on, where the bodies now hold them:
    // a touching pair moved a little starts next to its answer (one support point or two, not
    // the half dozen of a start from an axis).
    const btVector3 extentA = coreA.Extent(), extentB = coreB.Extent();
    for (int i = 0; i < cornerCount_; ++i) {
        const btVector3 p = coreA.At(cornersA_[i], extentA), q = coreB.At(cornersB_[i], extentB);
        simplex.addVertex(p - q, p, q);
    }
    cornerCount_ = 0;
    if (!simplex.emptySimplex()) {
        btVector3 closest;
        if (simplex.closest(closest) && closest.length2() >= kTouching2) {
            v = closest;
            distance2 = closest.length2();
        } else {
            simplex.reset();
        }
    }
    if (simplex.emptySimplex()) {
        if (axis_.length2() <= SIMD_EPSILON) {
            axis_ = poseA.getOrigin() - poseB.getOrigin();
            if (axis_.length2() <= SIMD_EPSILON) axis_.setValue(0, 1, 0);
        }
        v = axis_;
        // The last axis still parts them: along it, the first shape's nearest point lies beyond
        // the second's farthest by more than the contact distance.
        const btVector3 n = axis_.normalized();
        if (n.dot(coreA.Farthest(-n) - coreB.Farthest(n)) > reach) {
            if (manifold_->getNumContacts() > 0) manifold_->clearManifold();
            return;
        }
    }

    // GJK on the cores.
    bool overlap = true;
    for (int i = 0; i < kMaxIterations; ++i) {
        const btVector3 p = coreA.Farthest(-v), q = coreB.Farthest(v);
        const btVector3 w = p - q;
        const btScalar along = v.dot(w);
        if (along > 0 && along * along > distance2 * reach * reach) {
            // Apart along v by more than the contact distance.
            axis_ = v;
            if (manifold_->getNumContacts() > 0) manifold_->clearManifold();
            return;
        }
        if (simplex.inSimplex(w) || distance2 - along <= distance2 * kRelativeError2) {
            overlap = false;  // no nearer point: v is the closest
            break;
        }
        simplex.addVertex(w, p, q);
        btVector3 closest;
        if (!simplex.closest(closest)) {
            overlap = false;  // a flat simplex: the last closest point stands (as in Bullet's GJK)
            break;
        }
        if (closest.length2() < kTouching2) break;
        const btScalar before = distance2;
        distance2 = closest.length2();
        v = closest;
        if (before - distance2 <= SIMD_EPSILON * before) {
            overlap = false;
            break;
        }
        if (simplex.fullSimplex()) break;  // the origin is inside: the cores overlap
    }
    if (!overlap) {
        btVector3 onA[4], onB[4], differences[4];
        const int corners = simplex.getSimplex(onA, onB, differences);
        if (corners <= kCorners) {
            for (int i = 0; i < corners; ++i) {
                cornersA_[i] = coreA.Keep(onA[i], extentA);
                cornersB_[i] = coreB.Keep(onB[i], extentB);
            }
            cornerCount_ = static_cast<int8_t>(corners);
        }
    }

    // v points from the second shape towards the first; the contact's normal does the same.
    bool found = false;
    btVector3 normal, onB;
    btScalar distance = 0;
    if (!overlap) {
        btVector3 onA;
        simplex.compute_points(onA, onB);
        const btScalar length = btSqrt(distance2);
        normal = v / length;
        onB += normal * marginB;
        distance = length - marginA - marginB;
        found = true;
        overlap = length < kNearCores;
    }
    if (overlap) {
        btVector3 direction = v, witnessA, witnessB;
        if (depth_->calcPenDepth(simplex, shapeA, shapeB, poseA, poseB, direction, witnessA, witnessB, nullptr)) {
            btVector3 towardsA = witnessB - witnessA;
            const btScalar length = towardsA.length();
            if (length > SIMD_EPSILON) {
                towardsA /= length;
            } else if (direction.length2() > SIMD_EPSILON * SIMD_EPSILON) {
                towardsA = direction.normalized();
            }
            if (towardsA.length2() > btScalar(0.5) && (!found || -length < distance)) {
                // EPA can answer with the normal reversed; the side they overlap less on is right.
                const btScalar overlapAlong = towardsA.dot(coreB.Farthest(towardsA) - coreA.Farthest(-towardsA));
                const btScalar overlapAgainst = towardsA.dot(coreA.Farthest(towardsA) - coreB.Farthest(-towardsA));
                normal = overlapAgainst < overlapAlong ? -towardsA : towardsA;
                onB = witnessB;
                distance = -length;
                found = true;
            }
        } else if (direction.length2() > btScalar(0)) {
            // EPA found them apart after all: its closest points, with the margins.
            const btScalar apart = (witnessA - witnessB).length() - marginA - marginB;
            if (!found || apart < distance) {
                normal = direction.normalized();
                onB = witnessB + normal * marginB;
                distance = apart;
                found = true;
            }
        }
    }
    if (found) {
        axis_ = normal;
        if (distance < reach) result->addContactPoint(normal, onB, distance);
    }
    result->refreshContactPoints();
}

btDefaultCollisionConstructionInfo HullPairAlgorithm::ConfigurationInfo() {
    btDefaultCollisionConstructionInfo info;
    // The pool's blocks must hold one of ours (it does not check); a multiple of 16 keeps every
    // block where its vectors may be read as 16-byte blocks.
    const size_t largest = std::max(sizeof(HullPairAlgorithm), sizeof(btCompoundCompoundCollisionAlgorithm));
    info.m_customCollisionAlgorithmMaxElementSize = static_cast<int>((largest + 15) / 16 * 16);
    return info;
}

btCollisionAlgorithm* HullPairAlgorithm::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                                              const btCollisionObjectWrapper* a,
                                                                              const btCollisionObjectWrapper* b) {
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(HullPairAlgorithm));
    return new (memory) HullPairAlgorithm(info, a, b, depth);
}

}  // namespace eng
