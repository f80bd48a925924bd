#pragma once
// Internal to platform/physics: contact finding between two convex shapes (items' hulls, and
// hulls against the walls' boxes) that remembers, per pair, the axis GJK last separated them by.
// While the two still lie apart along it by more than the contact distance, the pair costs two
// support searches instead of a GJK run: in a settling heap most pairs whose boxes overlap do not
// touch. The test proves the separation (every point of each shape lies on its side), so the
// contacts are exactly Bullet's. Otherwise as Bullet's convex-convex algorithm with its defaults:
// GJK with margins, EPA for a deeper overlap, one new point per step into the persistent manifold.
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/NarrowPhaseCollision/btConvexPenetrationDepthSolver.h>

namespace eng {

class HullPairAlgorithm : public btActivatingCollisionAlgorithm {
public:
    HullPairAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* a,
                      const btCollisionObjectWrapper* b, btConvexPenetrationDepthSolver* depth);
    ~HullPairAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    // The discrete world sweeps fast bodies itself; it never asks a pair for a time of impact.
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return btScalar(1);
    }
    void getAllContactManifolds(btManifoldArray& out) override {
        if (manifold_) out.push_back(manifold_);
    }

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        explicit CreateFunc(btConvexPenetrationDepthSolver* depth) : depth(depth) {}
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* a,
                                                       const btCollisionObjectWrapper* b) override;
        btConvexPenetrationDepthSolver* depth;
    };

private:
    btConvexPenetrationDepthSolver* depth_;
    btPersistentManifold* manifold_ = nullptr;
    // GJK's separating axis of the last run, world space, from the second shape towards the first.
    btVector3 axis_{0, 1, 0};
};

}  // namespace eng
