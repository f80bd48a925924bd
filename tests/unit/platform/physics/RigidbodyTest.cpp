// Rigidbody motion: Unity's drag, gravity on and off, forces by mode, frozen axes.
#include "PhysicsFixture.h"

#include <gtest/gtest.h>

using namespace physics_test;

namespace {

// A body with nothing to touch and no gravity, moving at `v`.
Rigidbody* FreeBody(PhysicsFixture& f, Vec3 v, float drag, float angularDrag = 0.0f) {
    // The fixture has no floor here, so nothing but drag and the forces a test applies can change
    // the velocity.
    Rigidbody* rb = f.DynamicBox("Free", {0, 10, 0}, Vec3(1.0f));
    rb->SetUseGravity(false);
    rb->SetDrag(drag);
    rb->SetAngularDrag(angularDrag);
    rb->SetVelocity(v);
    return rb;
}

}  // namespace

TEST(RigidbodyDrag, EachFixedStepDividesTheVelocityByOnePlusDragTimesTheStep) {
    struct Case {
        float speed, drag;
        int steps;
    };
    // With steps of 0.02 s, speed 10 at drag 2 becomes 10 / 1.04 = 9.615 after one step, and speed
    // 3 at drag 8 becomes 3 / 1.16^5 = 1.428 after five. Drag 0 leaves the speed as it was.
    for (Case c : {Case{10, 2, 1}, Case{10, 8, 1}, Case{3, 8, 5}, Case{10, 0, 3}}) {
        PhysicsFixture f;
        Rigidbody* rb = FreeBody(f, {c.speed, 0, 0}, c.drag);
        f.Steps(c.steps);
        const float expected = c.speed / std::pow(1.0f + c.drag * 0.02f, static_cast<float>(c.steps));
        EXPECT_NEAR(rb->velocity().x, expected, 1e-4f) << "speed " << c.speed << " drag " << c.drag;
        EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-6f);
    }
}

TEST(RigidbodyDrag, AngularDragSlowsTheSpinTheSameWay) {
    PhysicsFixture f;
    Rigidbody* rb = FreeBody(f, Vec3(0.0f), 0.0f, 2.0f);
    rb->SetAngularVelocity({0, 3, 0});
    f.Steps(1);
    EXPECT_NEAR(rb->angularVelocity().y, 3.0f / 1.04f, 1e-4f);
}

TEST(RigidbodyDrag, ADraggedFallReachesGravityOverDragAsItsTerminalSpeed) {
    PhysicsFixture f;
    Rigidbody* rb = f.DynamicBox("Item", {0, 100, 0}, Vec3(0.5f), 0.2f);
    rb->SetDrag(8.0f);
    f.Steps(150);
    // The speed settles where v = (v - 9.81 x 0.02) / (1 + 8 x 0.02), which is -9.81 / 8 = -1.226
    // whatever the mass. That holds only if gravity is added before the drag divides; the other
    // order would settle 1.16 times faster.
    EXPECT_NEAR(rb->velocity().y, -9.81f / 8.0f, 1e-3f);
}

TEST(RigidbodyGravity, ABodyWithGravityOffKeepsItsPlaceAndOneWithItOnFalls) {
    PhysicsFixture f;
    Rigidbody* floating = f.DynamicBox("Floating", {0, 10, 0}, Vec3(1.0f));
    Rigidbody* falling = f.DynamicBox("Falling", {5, 10, 0}, Vec3(1.0f));
    floating->SetUseGravity(false);
    f.Steps(50);  // one second
    // Exact equality, because with gravity off no step should move the body even by rounding.
    EXPECT_EQ(floating->transform().position(), Vec3(0, 10, 0));
    EXPECT_EQ(floating->velocity(), Vec3(0.0f));
    // Fifty steps each add 9.81 x 0.02, which makes 9.81 in all; the fall is then about 5 units,
    // well past the 4.5 asked for below.
    EXPECT_NEAR(falling->velocity().y, -9.81f, 1e-3f);
    EXPECT_LT(falling->transform().position().y, 10.0f - 4.5f);
}

TEST(RigidbodyGravity, SwitchingGravityBackOnLetsALiftedBodyFallAgain) {
    PhysicsFixture f;
    Rigidbody* rb = f.DynamicBox("Lifted", {0, 10, 0}, Vec3(1.0f));
    rb->SetUseGravity(false);
    f.Steps(10);
    rb->SetUseGravity(true);
    f.Steps(10);
    // Ten steps of gravity give a speed of about -1.96, so -1.5 leaves some room.
    EXPECT_LT(rb->velocity().y, -1.5f);
    EXPECT_LT(rb->transform().position().y, 10.0f);
}

TEST(RigidbodyForces, EachForceModeChangesTheVelocityByItsOwnRule) {
    struct Case {
        ForceMode mode;
        bool atOnce;     // visible before the next step
        float expected;  // velocity x after one step, mass 0.2, force 0.5
    };
    // With force 0.5 and mass 0.2, Impulse divides by the mass (2.5) and VelocityChange does not
    // (0.5). Force and Acceleration differ in the same way but are also multiplied by the step of
    // 0.02, giving 0.05 and 0.01.
    for (Case c : {Case{ForceMode::Impulse, true, 2.5f}, Case{ForceMode::VelocityChange, true, 0.5f},
                   Case{ForceMode::Force, false, 0.5f / 0.2f * 0.02f}, Case{ForceMode::Acceleration, false, 0.5f * 0.02f}}) {
        PhysicsFixture f;
        Rigidbody* rb = FreeBody(f, Vec3(0.0f), 0.0f);
        rb->SetMass(0.2f);
        rb->AddForce({0.5f, 0, 0}, c.mode);
        if (c.atOnce) {
            EXPECT_NEAR(rb->velocity().x, c.expected, 1e-5f) << int(c.mode);
        }
        f.Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-5f) << int(c.mode);
        f.Steps(1);  // a force lasts one step only
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-5f) << int(c.mode);
    }
}

TEST(RigidbodyForces, AnImpulseWakesASleepingBody) {
    PhysicsFixture f;
    Rigidbody* rb = FreeBody(f, Vec3(0.0f), 0.0f);
    rb->Sleep();
    ASSERT_TRUE(rb->IsSleeping());
    rb->AddForce({1, 0, 0}, ForceMode::Impulse);
    f.Steps(5);
    EXPECT_FALSE(rb->IsSleeping());
    // An impulse of 1 on mass 1 covers about 0.1 in five steps, so 0.05 shows that the body really
    // moved and not just that it reports being awake.
    EXPECT_GT(rb->transform().position().x, 0.05f);
}

TEST(RigidbodyConstraints, FrozenRotationKeepsTheRotationThroughSpinAndContacts) {
    PhysicsFixture f;
    f.StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    Rigidbody* rb = f.DynamicBox("Tilted", {0, 2, 0}, Vec3(1.0f));
    const Quat tilt = Rotation::Euler(30, 0, 20);
    rb->transform().SetRotation(tilt);
    rb->SetAngularVelocity({4, 2, 0});
    // The spin is set before the freeze, so freezing has to stop a rotation already under way as
    // well as later ones.
    rb->SetFreezeRotation(true);
    EXPECT_TRUE(rb->freezeRotation());
    f.Steps(100);  // lands on an edge, which would topple it
    const Quat q = rb->transform().rotation();
    // The absolute value is needed because a quaternion and its negative stand for the same
    // rotation; 1 means the two are equal.
    EXPECT_NEAR(std::fabs(glm::dot(q, tilt)), 1.0f, 1e-5f);
    EXPECT_EQ(rb->angularVelocity(), Vec3(0.0f));

    rb->SetFreezeRotation(false);
    // The same body on the same floor now turns, which shows that the contact did try to topple it
    // while it was frozen.
    f.Steps(100);
    EXPECT_LT(std::fabs(glm::dot(rb->transform().rotation(), tilt)), 0.999f) << "unfrozen, it topples";
}

TEST(RigidbodyConstraints, AFrozenPositionAxisNeitherFallsNorTakesImpulses) {
    PhysicsFixture f;
    Rigidbody* rb = f.DynamicBox("Rail", {0, 5, 0}, Vec3(1.0f));
    rb->SetConstraints(RigidbodyConstraints::FreezePositionY);
    // The push has equal x and y parts. The y part must be lost, while x stays free and covers
    // about 0.4 in 20 steps.
    rb->AddForce({1, 1, 0}, ForceMode::VelocityChange);
    f.Steps(20);
    EXPECT_FLOAT_EQ(rb->transform().position().y, 5.0f);
    EXPECT_GT(rb->transform().position().x, 0.3f);
}

TEST(RigidbodyKinematic, AKinematicBodyIgnoresGravityAndPushesWhatItIsMovedInto) {
    PhysicsFixture f;
    f.StaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody* pusher = f.DynamicBox("Pusher", {-2, 0.5f, 0}, Vec3(1.0f));
    pusher->SetIsKinematic(true);
    Rigidbody* box = f.DynamicBox("Box", {0, 0.5f, 0}, Vec3(1.0f));
    for (int i = 0; i < 50; ++i) {
        // The pusher advances 0.05 per step, from x -2 to 0.45. Its front face reaches the box at
        // about x -1, twenty steps in, and the remaining steps have to push the box ahead instead
        // of passing through it.
        pusher->transform().SetPosition({-2 + 0.05f * static_cast<float>(i), 0.5f, 0});
        f.Steps(1);
    }
    EXPECT_FLOAT_EQ(pusher->transform().position().y, 0.5f);
    EXPECT_GT(box->transform().position().x, 0.3f);
}
