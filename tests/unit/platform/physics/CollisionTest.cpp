// Contacts: resting on a floor, continuous detection against thin walls, the layer matrix,
// and bodies resting on their real shape (centre of mass off the mesh origin).
#include "PhysicsFixture.h"

#include <gtest/gtest.h>

using namespace physics_test;

TEST(Collision, AFallingBoxComesToRestOnAFloorBox) {
    PhysicsFixture f;
    f.StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    Rigidbody* rb = f.DynamicBox("Box", {0, 3, 0}, Vec3(1.0f));
    f.Steps(150);
    // The floor is 1 thick and centred at -0.5, so its top is at 0 and a unit box rests with its
    // centre at 0.5.
    EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.02f);
    EXPECT_TRUE(rb->IsSettled());
}

TEST(Collision, AFastSmallBodyStopsAtAThinWallOnlyWithContinuousDetection) {
    struct Case {
        CollisionDetectionMode mode;
        bool stops;
    };
    for (Case c : {Case{CollisionDetectionMode::Continuous, true}, Case{CollisionDetectionMode::Discrete, false}}) {
        // A new fixture for each mode, so the second bullet does not share a world with the first.
        PhysicsFixture f;
        f.StaticBox("Wall", {0, 0, 0}, {0.05f, 4, 4});
        Rigidbody* rb = f.DynamicBox("Bullet", {-3, 0, 0}, Vec3(0.1f), 0.2f);
        // Without gravity the bullet stays on the line through the middle of the wall.
        rb->SetUseGravity(false);
        rb->SetCollisionDetectionMode(c.mode);
        rb->SetVelocity({60, 0, 0});  // 1.2 units a step, 24 times the wall's thickness
        // From -3 in steps of 1.2 the bullet is at -0.6 and then at 0.6, so no step ends in
        // contact with the wall at 0. Only a check of the path between steps can find the hit.
        f.Steps(20);
        const float x = rb->transform().position().x;
        if (c.stops)
            EXPECT_LT(x, 0.0f) << "went through the wall with CCD";
        else
            EXPECT_GT(x, 0.0f) << "the discrete case should show the tunnelling the CCD case guards against";
    }
}

TEST(Collision, LayersThatIgnoreEachOtherPassThroughWhileOthersStillCollide) {
    PhysicsFixture f;
    f.StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10}, 0);
    Rigidbody* ghost = f.DynamicBox("Ghost", {-2, 2, 0}, Vec3(1.0f), 1.0f, 9);
    Rigidbody* solid = f.DynamicBox("Solid", {2, 2, 0}, Vec3(1.0f), 1.0f, 8);
    Physics::IgnoreLayerCollision(0, 9);
    // Set as (0, 9) and read as (9, 0): the order of the layers does not matter.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 0));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 8));
    f.Steps(100);
    EXPECT_LT(ghost->transform().position().y, -2.0f);
    EXPECT_NEAR(solid->transform().position().y, 0.5f, 0.02f);
}

TEST(Collision, ChangingAnObjectsLayerChangesWhatItCollidesWith) {
    PhysicsFixture f;
    f.StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10}, 0);
    Physics::IgnoreLayerCollision(0, 9);
    Rigidbody* rb = f.DynamicBox("Box", {0, 2, 0}, Vec3(1.0f), 1.0f, 8);
    f.Steps(80);
    ASSERT_NEAR(rb->transform().position().y, 0.5f, 0.02f);
    rb->gameObject()->SetLayer(9);
    // A settled body may be asleep and would hang in place on its new layer, so it is woken to
    // make it fall.
    rb->WakeUp();
    f.Steps(50);
    EXPECT_LT(rb->transform().position().y, -1.0f);
}

TEST(Collision, AHullWhoseMeshSitsAboveItsOriginRestsOnItsBaseAndStaysUpright) {
    PhysicsFixture f;
    f.StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    // A tall block whose origin is at its bottom face, as lathe and extruded models are made.
    Rigidbody* rb = f.Item("Tower", CubeMesh({-0.3f, 0, -0.3f}, {0.3f, 1.2f, 0.3f}), {0, 1, 0}, 0);
    f.Steps(150);
    // The origin is on the bottom face, so it rests at height 0, while the centre of mass is half
    // of 1.2 above it.
    EXPECT_NEAR(rb->transform().position().y, 0.0f, 0.03f);
    // A quaternion and its negative are the same rotation, hence the absolute value. The tolerance
    // allows a tilt of about 5 degrees.
    EXPECT_NEAR(std::fabs(glm::dot(rb->transform().rotation(), Rotation::Identity())), 1.0f, 1e-3f);
    EXPECT_NEAR(rb->worldCenterOfMass().y, 0.6f, 0.03f);
}
