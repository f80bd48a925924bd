#pragma once
// Internal to platform/physics: contact finding between two convex shapes (items' hulls, and
// hulls against the walls' boxes) that remembers, per pair, the axis it last found between them.
// While the two still lie apart along it by more than the contact distance, the pair costs two
// support searches: in a settling heap most pairs whose boxes overlap do not touch. The test
// proves the separation (every point of each shape lies on its side). Otherwise GJK finds the
// closest points of the shapes without their margins, starting from the corners it ended on at
// the last step, where the bodies now hold them (a touching pair moves little in a step, so it
// converges in one or two support points instead of half a dozen); when those overlap, EPA
// (Bullet's) finds the depth. One new point per step goes into the persistent manifold, as with
// Bullet's convex-convex algorithm.
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/NarrowPhaseCollision/btConvexPenetrationDepthSolver.h>

#include <array>
#include <cstdint>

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

    // Settings for the collision configuration of a dispatcher that uses this algorithm: pair
    // algorithms come from its pool, and ours keeps more per pair than Bullet's own.
    static btDefaultCollisionConstructionInfo ConfigurationInfo();

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        explicit CreateFunc(btConvexPenetrationDepthSolver* depth) : depth(depth) {}
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* a,
                                                       const btCollisionObjectWrapper* b) override;
        btConvexPenetrationDepthSolver* depth;
    };

    // A corner of one shape: a point of it in units of its scaling (see the algorithm).
    using Corner = std::array<float, 3>;

private:
    static constexpr int kCorners = 3;  // a closest feature of two shapes apart has at most three
    btConvexPenetrationDepthSolver* depth_;
    btPersistentManifold* manifold_ = nullptr;
    // The last separating axis or contact normal, world space, from the second shape towards the
    // first; zero for a new pair.
    btVector3 axis_{0, 0, 0};
    // The simplex GJK ended on at the last step, when the shapes were apart.
    Corner cornersA_[kCorners], cornersB_[kCorners];
    int8_t cornerCount_ = 0;
};

}  // namespace eng
