// Contact finding that keeps each pair's separating axis and last closest feature finds what
// Bullet's own convex-convex algorithm finds: contact or none, and as deep, at every step of two
// hulls meeting and parting, and when a pair jumps between poses (its kept feature far off).
#include "PhysicsFixture.h"

#include "platform/physics/FastHullShape_internal.h"
#include "platform/physics/HullPairAlgorithm_internal.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using namespace physics_test;

// Spreads 48 points over a sphere in a spiral, then scales each by 0.8 to 1.1 to make it uneven.
// Heights run evenly from about 0.979 down to -0.979; the half step keeps them off the poles, so
// ring is never zero. Each point is turned about 2.4 radians further than the last. The seed makes
// a hull repeatable from run to run.
std::vector<btVector3> Lumpy(uint32_t seed, float radius) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> bump(0.8f, 1.1f);
    std::vector<btVector3> points;
    for (int i = 0; i < 48; ++i) {
        const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / 48.0f, ring = std::sqrt(1.0f - y * y);
        const float a = 2.39996323f * static_cast<float>(i);
        points.emplace_back(btVector3(ring * std::cos(a), y, ring * std::sin(a)) * (radius * bump(random)));
    }
    return points;
}

// Holds one algorithm for one pair through all steps, so that whatever it keeps between steps is
// put to the test. The memory belongs to the dispatcher: the destructor is called by hand and the
// block handed back, where delete would be wrong. The dispatcher must outlive the Pair, and a copy
// would free the block twice.
struct Pair {
    btCollisionAlgorithm* algorithm;
    btCollisionDispatcher* dispatcher;
    ~Pair() {
        algorithm->~btCollisionAlgorithm();
        dispatcher->freeCollisionAlgorithm(algorithm);
    }
    // The deepest point after this step, or +inf without contact.
    btScalar Step(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b) {
        btManifoldResult result(a, b);
        algorithm->processCollision(a, b, btDispatcherInfo(), &result);
        btManifoldArray manifolds;
        algorithm->getAllContactManifolds(manifolds);
        // Distances are negative where shapes overlap, so the smallest is the deepest: -0.03 wins
        // over 0.01. Infinity survives only when no manifold holds a point, and the tests read it
        // as no contact.
        btScalar deepest = std::numeric_limits<btScalar>::infinity();
        for (int m = 0; m < manifolds.size(); ++m)
            for (int c = 0; c < manifolds[m]->getNumContacts(); ++c)
                deepest = std::min(deepest, manifolds[m]->getContactPoint(c).getDistance());
        return deepest;
    }
};

TEST(HullPair, FindsWhatBulletsOwnAlgorithmFindsAsTwoHullsMeetAndPart) {
    btDefaultCollisionConfiguration config(HullPairAlgorithm::ConfigurationInfo());
    // Declared ahead of the pairs and so destroyed after them, since each Pair gives its memory
    // back to this dispatcher.
    btCollisionDispatcher dispatcher(&config);
    btGjkEpaPenetrationDepthSolver depth;
    std::vector<btVector3> pa = Lumpy(1, 0.5f), pb = Lumpy(2, 0.45f);
    FastHullShape hullA(pa.data(), static_cast<int>(pa.size())), hullB(pb.data(), static_cast<int>(pb.size()));
    hullA.setMargin(0.02f);
    hullB.setMargin(0.02f);
    btBoxShape wall(btVector3(2, 0.25f, 2));  // hulls meet boxes the same way
    wall.setMargin(0.02f);
    btCollisionObject a, b, floor;
    a.setCollisionShape(&hullA);
    b.setCollisionShape(&hullB);
    floor.setCollisionShape(&wall);
    // The top of the box lies at -1.2 + 0.25 = -0.95. Halfway through the sweep B's centre is at
    // -0.6 and its points reach up to 0.495 from it, low enough to touch.
    floor.getWorldTransform().setOrigin(btVector3(0, -1.2f, 0));

    // A wrapper refers to its object's transform rather than copying it, so moving b further down
    // is seen by every pair without new wrappers.
    const btCollisionObjectWrapper wa(nullptr, &hullA, &a, a.getWorldTransform(), -1, -1);
    const btCollisionObjectWrapper wb(nullptr, &hullB, &b, b.getWorldTransform(), -1, -1);
    const btCollisionObjectWrapper wf(nullptr, &wall, &floor, floor.getWorldTransform(), -1, -1);
    // Both creators share one depth solver, so a difference in the results comes from the pair
    // algorithms themselves.
    HullPairAlgorithm::CreateFunc ours(&depth);
    btConvexConvexAlgorithm::CreateFunc bullets(&depth);
    btCollisionAlgorithmConstructionInfo info;
    info.m_dispatcher1 = &dispatcher;
    Pair oursHulls{ours.CreateCollisionAlgorithm(info, &wa, &wb), &dispatcher};
    Pair bulletsHulls{bullets.CreateCollisionAlgorithm(info, &wa, &wb), &dispatcher};
    Pair oursFloor{ours.CreateCollisionAlgorithm(info, &wf, &wb), &dispatcher};
    Pair bulletsFloor{bullets.CreateCollisionAlgorithm(info, &wf, &wb), &dispatcher};

    int touching = 0, apart = 0, onFloor = 0;
    for (int step = 0; step <= 400; ++step) {
        // B comes in from 3 units away, turning and sinking, sinks into A a little, and leaves.
        const float t = static_cast<float>(step) / 400.0f;
        // The distance falls from 3 at step 0 through 1.75 at step 100 to 0.5 at step 200, then
        // grows back to 3, so contact is both gained and lost.
        const float x = 0.5f + 2.5f * std::fabs(2.0f * t - 1.0f);
        b.getWorldTransform().setOrigin(btVector3(x, -0.6f * std::sin(3.14159f * t), 0.1f));
        b.getWorldTransform().setRotation(btQuaternion(btVector3(0.3f, 1, 0.2f).normalized(), 4.0f * t));
        const btScalar mine = oursHulls.Step(&wa, &wb), theirs = bulletsHulls.Step(&wa, &wb);
        // Contact or none has to agree first; an infinite depth on one side would make the
        // comparison below meaningless.
        ASSERT_EQ(std::isinf(mine), std::isinf(theirs)) << "step " << step;
        if (!std::isinf(mine)) {
            EXPECT_NEAR(mine, theirs, 2e-3f) << "step " << step;
        }
        (std::isinf(mine) ? apart : touching) += 1;
        const btScalar mineFloor = oursFloor.Step(&wf, &wb), theirsFloor = bulletsFloor.Step(&wf, &wb);
        ASSERT_EQ(std::isinf(mineFloor), std::isinf(theirsFloor)) << "floor, step " << step;
        if (!std::isinf(mineFloor)) {
            EXPECT_NEAR(mineFloor, theirsFloor, 2e-3f) << "floor, step " << step;
        }
        onFloor += std::isinf(mineFloor) ? 0 : 1;
    }
    // Guards the sweep itself: if the hulls hardly met or hardly parted, the comparisons above
    // would pass while proving little.
    EXPECT_GT(touching, 20);
    EXPECT_GT(apart, 200);
    EXPECT_GT(onFloor, 20);

    // Jumps: grazing, deep, far, grazing from the other side, turned, deep again.
    const struct {
        btVector3 at;
        float turn;
    } poses[] = {{{0.93f, 0, 0}, 0}, {{0.3f, 0.1f, 0}, 0.5f}, {{4, 0, 0}, 1}, {{-0.93f, 0, 0.05f}, 2},
                 {{0, 0.92f, 0}, 2.5f}, {{0.1f, -0.2f, 0.1f}, 3}, {{0.93f, 0, 0}, 0}};
    int jumpsTouching = 0;
    // The last pose equals the first, so the second round opens with a pair that has not moved,
    // where the first round opened with a jump from the end of the sweep.
    for (int round = 0; round < 2; ++round) {
        for (const auto& pose : poses) {
            b.getWorldTransform().setOrigin(pose.at);
            b.getWorldTransform().setRotation(btQuaternion(btVector3(0.3f, 1, 0.2f).normalized(), pose.turn));
            // These are the same pairs as in the sweep, so each jump starts with what was kept
            // from the pose before.
            const btScalar mine = oursHulls.Step(&wa, &wb), theirs = bulletsHulls.Step(&wa, &wb);
            ASSERT_EQ(std::isinf(mine), std::isinf(theirs)) << "jump to x " << pose.at.x();
            if (!std::isinf(mine)) {
                EXPECT_NEAR(mine, theirs, 2e-3f) << "jump to x " << pose.at.x();
                ++jumpsTouching;
            }
        }
    }
    EXPECT_EQ(jumpsTouching, 2 * 6);  // all but the far pose
}

}  // namespace
