#include "platform/physics/HullPairAlgorithm_internal.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <new>

namespace eng {

// The dispatcher hands out algorithm memory from a pool sized for Bullet's own algorithms.
static_assert(sizeof(HullPairAlgorithm) <= sizeof(btConvexConvexAlgorithm));

HullPairAlgorithm::HullPairAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* a,
                                     const btCollisionObjectWrapper* b, btConvexPenetrationDepthSolver* depth)
    : btActivatingCollisionAlgorithm(info, a, b), depth_(depth) {}

HullPairAlgorithm::~HullPairAlgorithm() {
    if (manifold_) m_dispatcher->releaseManifold(manifold_);
}

void HullPairAlgorithm::processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                                         const btDispatcherInfo& info, btManifoldResult* result) {
    if (!manifold_) manifold_ = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
    result->setPersistentManifold(manifold_);
    const auto* shapeA = static_cast<const btConvexShape*>(a->getCollisionShape());
    const auto* shapeB = static_cast<const btConvexShape*>(b->getCollisionShape());
    const btTransform& poseA = a->getWorldTransform();
    const btTransform& poseB = b->getWorldTransform();
    const btScalar reach = shapeA->getMargin() + shapeB->getMargin() + manifold_->getContactBreakingThreshold() +
                           result->m_closestPointDistanceThreshold;

    // The last axis still parts them: along it, the first shape's nearest point lies beyond the
    // second's farthest by more than the contact distance.
    const btScalar length2 = axis_.length2();
    if (length2 > SIMD_EPSILON) {
        const btVector3 n = axis_ / btSqrt(length2);
        const btVector3 nearA = poseA(shapeA->localGetSupportVertexWithoutMarginNonVirtual((-n) * poseA.getBasis()));
        const btVector3 farB = poseB(shapeB->localGetSupportVertexWithoutMarginNonVirtual(n * poseB.getBasis()));
        if (n.dot(nearA - farB) > reach) {
            if (manifold_->getNumContacts() > 0) manifold_->clearManifold();
            return;
        }
    } else {
        axis_.setValue(0, 1, 0);
    }

    btVoronoiSimplexSolver simplex;
    btGjkPairDetector gjk(shapeA, shapeB, &simplex, depth_);
    btGjkPairDetector::ClosestPointInput input;
    input.m_maximumDistanceSquared = reach * reach;
    input.m_transformA = poseA;
    input.m_transformB = poseB;
    gjk.getClosestPoints(input, *result, info.m_debugDraw);
    axis_ = gjk.getCachedSeparatingAxis();
    result->refreshContactPoints();
}

btCollisionAlgorithm* HullPairAlgorithm::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                                              const btCollisionObjectWrapper* a,
                                                                              const btCollisionObjectWrapper* b) {
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(HullPairAlgorithm));
    return new (memory) HullPairAlgorithm(info, a, b, depth);
}

}  // namespace eng
