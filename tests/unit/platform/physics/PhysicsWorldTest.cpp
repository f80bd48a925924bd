// The fixed-step system: transforms written by game code move bodies, transforms follow bodies
// after each step, bodies come and go with their components, and runs repeat exactly.
#include "PhysicsFixture.h"

#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>

using namespace physics_test;

// Runs small scenes through whole fixed steps and checks where bodies end up, which of them sleep
// and what the PhysicsWorld still counts. A typical test builds its scene with PhysicsFixture,
// changes a transform, component or velocity, advances time with Steps or Run, and only then reads
// the poses. One fixed step is 0.02 s, so 50 steps make a second, and a resting height is the top
// of the support plus half the box. Heaps, a seeded drop and a row kept moving by one sliding box
// take the same checks to sleep, repeatability and leftover pairs in larger groups.
TEST(PhysicsWorldSync, WritingATransformTeleportsItsBodyAndKeepsTheVelocity) {
    PhysicsFixture f;
    Rigidbody* rb = f.DynamicBox("Box", {0, 0, 0}, Vec3(1.0f));
    rb->SetUseGravity(false);
    rb->SetVelocity({1, 0, 0});
    f.Steps(1);
    rb->transform().SetPosition({0, 5, 3});
    f.Steps(1);
    EXPECT_NEAR(rb->position().x, 0.02f, 1e-5f);
    EXPECT_NEAR(rb->position().y, 5.0f, 1e-5f);
    EXPECT_NEAR(rb->transform().position().z, 3.0f, 1e-5f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);
}

// A frame of 1/60 s is shorter than the 0.02 s step, so a frame either saves up its time or runs
// one step; 60 frames add up to one second, which is 50 steps.
TEST(PhysicsWorldSync, ASixtiethSecondFrameRunsZeroOrOneStepAndTransformsMoveOnlyWithASteps) {
    PhysicsFixture f;
    Rigidbody* rb = f.DynamicBox("Box", {0, 10, 0}, Vec3(1.0f));
    int frames = 0, moves = 0;
    float lastY = 10.0f;
    for (; frames < 60; ++frames) {
        f.world.Step(1.0f / 60.0f);
        const float y = rb->transform().position().y;
        // The box falls freely, so its height changes with every step; a frame that leaves y
        // exactly equal ran none.
        if (y != lastY) ++moves;
        lastY = y;
    }
    EXPECT_EQ(moves, 50);  // one second of fixed steps
}

TEST(PhysicsWorldSync, AStaticColliderMovedByGameCodeIsHitWhereItNowStands) {
    PhysicsFixture f;
    SceneObject* floor = f.StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    Rigidbody* rb = f.DynamicBox("Box", {0, 3, 0}, Vec3(1.0f));
    // Moved before the first step: the floor's top goes from 0 to -2.5 + 0.5 = -2, so the box must
    // rest at -2 + 0.5 = -1.5. Against a body left at the old place it would stop at 0.5.
    floor->transform().SetPosition({0, -2.5f, 0});
    f.Steps(150);
    EXPECT_NEAR(rb->transform().position().y, -1.5f, 0.02f);
}

TEST(PhysicsWorldLifecycle, BodiesComeAndGoWithTheirComponentsAndObjects) {
    PhysicsFixture f;
    Rigidbody* rb = f.DynamicBox("Box", {0, 0, 0}, Vec3(1.0f));
    SceneObject* o = rb->gameObject();
    EXPECT_EQ(f.physics->bodyCount(), 1);
    rb->SetEnabled(false);  // the collider stays: now a static body
    EXPECT_EQ(f.physics->bodyCount(), 1);
    EXPECT_EQ(o->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    // With the Rigidbody off as well, nothing on the object needs a body any more, so the count
    // drops to zero.
    o->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(f.physics->bodyCount(), 0);
    rb->SetEnabled(true);
    o->GetComponent<BoxCollider>()->SetEnabled(true);
    // The collider must find the Rigidbody again after both were off, here with the Rigidbody
    // enabled first.
    EXPECT_EQ(o->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
    o->SetActive(false);
    EXPECT_EQ(f.physics->bodyCount(), 0);
    o->SetActive(true);
    EXPECT_EQ(f.physics->bodyCount(), 1);
    SceneObject::Destroy(o);
    // Destroy only marks the object; the step lets the frame end, and the body goes with it.
    f.Steps(1);
    EXPECT_EQ(f.physics->bodyCount(), 0);
}

// As a retry builds the new heap where the old one lies: a body destroyed this frame keeps
// existing until the frame ends, but must not push the one made in its place.
TEST(PhysicsWorldLifecycle, ABodyDestroyedThisFramePushesNothingBeforeItGoes) {
    PhysicsFixture f;
    f.StaticBox("Floor", {0, -0.25f, 0}, {10, 0.5f, 10});
    Rigidbody* old = f.DynamicBox("Old", {0, 0.5f, 0}, Vec3(1.0f));
    // Gives the old box time to rest on the floor, so it has live contacts when it is destroyed.
    f.Steps(30);
    SceneObject::Destroy(old->gameObject());
    // The old box reaches to x = 0.5 and the new one starts at 0.6 - 0.5 = 0.1, so they overlap by
    // 0.4. If the dying body still took part in the step, it would shove the new one aside.
    Rigidbody* fresh = f.DynamicBox("New", {0.6f, 0.5f, 0}, Vec3(1.0f));
    f.Steps(1);
    // Not zero, since one step of gravity may add about 9.8 * 0.02 = 0.2; a push out of the
    // overlap would also show in x below.
    EXPECT_LT(glm::length(fresh->velocity()), 0.5f);
    EXPECT_NEAR(fresh->transform().position().x, 0.6f, 0.01f);
    EXPECT_NEAR(fresh->transform().position().y, 0.5f, 0.05f);
    EXPECT_EQ(f.physics->bodyCount(), 2);  // the floor and the new box
}

TEST(PhysicsWorldLifecycle, AVelocitySurvivesDisablingAndReenablingTheBody) {
    PhysicsFixture f;
    Rigidbody* rb = f.DynamicBox("Box", {0, 0, 0}, Vec3(1.0f));
    rb->SetUseGravity(false);
    rb->SetVelocity({2, 0, 0});
    rb->SetEnabled(false);
    // No step runs in this test, so the value must come back exactly, both while the Rigidbody is
    // off and after it is on again.
    EXPECT_EQ(rb->velocity(), Vec3(2, 0, 0));
    rb->SetEnabled(true);
    EXPECT_EQ(rb->velocity(), Vec3(2, 0, 0));
}

TEST(PhysicsWorldLifecycle, RemovingThePhysicsWorldFirstLeavesComponentsSafelyBodiless) {
    PhysicsFixture f;
    Rigidbody* rb = f.DynamicBox("Box", {0, 0, 0}, Vec3(1.0f));
    // From here on the components outlive the system they registered with. Setting a velocity,
    // destroying the object and stepping must all work without it, and f.physics is not used
    // again.
    f.world.RemoveSystem(f.physics);
    EXPECT_EQ(rb->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    rb->SetVelocity({1, 0, 0});
    SceneObject::Destroy(rb->gameObject());
    f.Steps(2);
}

TEST(PhysicsWorldLifecycle, PhysicsComponentsInAWorldWithoutPhysicsWarnOnce) {
    World bare;
    Log::Capture log;
    SceneObject::Create("A")->AddComponent<Rigidbody>();
    SceneObject::Create("B")->AddComponent<BoxCollider>();
    // Once per run: another test may have used up the warning already.
    EXPECT_LE(log.Count(LogLevel::Warning), 1);
    // The text can be checked only when this test was the one that raised the warning.
    if (log.Count(LogLevel::Warning) == 1) {
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "world.AddSystem<PhysicsWorld>()"));
    }
}

namespace {

// Drops 40 items of two shapes from seeded random places into a box; hashes the final poses.
uint64_t DropAndHash(uint32_t seed) {
    PhysicsFixture f;
    f.Box(6, 8);
    // One mesh of each shape is shared by all the items that use it.
    auto ball = BallMesh(40);
    auto cube = CubeMesh(Vec3(-0.4f), Vec3(0.4f));
    std::mt19937 random(seed);
    // Centres stay half a unit inside the inner walls, which stand at x = ±3 and z = ±4.
    std::uniform_real_distribution<float> x(-2.5f, 2.5f), z(-3.5f, 3.5f), angle(0, 360);
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 40; ++i) {
        // Values in braces are evaluated left to right, so x is drawn before z. Each item starts
        // 0.3 higher than the last, from 2.0 up to 13.7.
        Rigidbody* rb = f.Item("Item", i % 2 ? ball : cube, {x(random), 2.0f + static_cast<float>(i) * 0.3f, z(random)});
        rb->transform().SetRotation(Rotation::Euler(angle(random), angle(random), angle(random)));
        // A push towards the middle that grows with the distance: at x = 2 the impulse is -0.2,
        // which changes the speed of a 0.2 mass by 1 unit per second.
        rb->AddForce({-rb->transform().position().x * 0.1f, 0, 0}, ForceMode::Impulse);
        bodies.push_back(rb);
    }
    f.Steps(150);
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](float v) {
        // Mixes the raw bits instead of a rounded value, so a difference in the last bit of one
        // float changes the hash. Multiplying after each xor makes the order of the values count
        // too.
        hash ^= std::bit_cast<uint32_t>(v);
        hash *= 1099511628211ull;
    };
    for (Rigidbody* rb : bodies) {
        const Vec3 p = rb->transform().position();
        const Quat q = rb->transform().rotation();
        for (float v : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) mix(v);
    }
    return hash;
}

}  // namespace

TEST(PhysicsWorldDeterminism, TheSameSeededDropEndsInTheSameBits) {
    // Each call builds its own world and random generator, so nothing carries over from one run to
    // the next. The hashes are compared only with each other, never with a stored number.
    const uint64_t first = DropAndHash(7);
    EXPECT_EQ(DropAndHash(7), first);
    // Another seed must give another hash; otherwise the equality above could hold for a hash that
    // ignores the poses.
    EXPECT_NE(DropAndHash(8), first);
}

TEST(PhysicsWorldSettling, ADroppedHeapOfItemsComesToRestInsideTheBox) {
    PhysicsFixture f;
    f.Box(6, 8);
    auto ball = BallMesh(40);
    auto cube = CubeMesh(Vec3(-0.4f), Vec3(0.4f));
    std::vector<Rigidbody*> items;
    for (int i = 0; i < 30; ++i) {
        // Two layers of 5 by 3 items, 1.2 apart so that none overlap at the start. Item 17, for
        // example, gets x = -2.4 + 1.2 * 2 = 0, y = 3 + 1 = 4 and z = -3.
        const Vec3 at{-2.4f + 1.2f * static_cast<float>(i % 5), 3.0f + static_cast<float>(i / 15),
                      -3.0f + 1.2f * static_cast<float>((i / 5) % 3)};
        items.push_back(f.Item("Item", i % 3 ? cube : ball, at));
    }
    f.Steps(1500);  // thirty seconds; round items roll for a while
    for (Rigidbody* rb : items) {
        const Vec3 p = rb->transform().position();
        EXPECT_TRUE(std::fabs(p.x) < 3.0f && std::fabs(p.z) < 4.0f && p.y > 0.0f && p.y < 3.0f) << p.x << " " << p.y << " " << p.z;
        EXPECT_TRUE(rb->IsSettled()) << glm::length(rb->velocity()) << " " << glm::length(rb->angularVelocity());
    }
}

TEST(PhysicsWorldSleep, SleepingBodiesFallWhenWhatTheyRestOnIsTakenAwayOrMoved) {
    enum class Take { DisableCollider, Destroy, Teleport };
    for (Take take : {Take::DisableCollider, Take::Destroy, Take::Teleport}) {
        PhysicsFixture f;
        f.StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
        Rigidbody* bottom = f.DynamicBox("Bottom", {0, 0.5f, 0}, Vec3(1.0f));
        Rigidbody* top = f.DynamicBox("Top", {0, 1.5f, 0}, Vec3(1.0f));
        // Five seconds, enough for the stack to fall asleep. The checks below mean something only
        // if the top box has to be woken.
        f.Steps(250);
        ASSERT_TRUE(top->IsSleeping() && bottom->IsSleeping()) << "a still stack of boxes sleeps";
        switch (take) {
        case Take::DisableCollider:
            bottom->GetComponent<BoxCollider>()->SetEnabled(false);
            bottom->SetUseGravity(false);  // as an item flying to the tray
            break;
        case Take::Destroy: SceneObject::Destroy(bottom->gameObject()); break;
        case Take::Teleport: bottom->transform().SetPosition({5, 0.5f, 0}); break;
        }
        f.Steps(60);
        // In each case the top box must drop from 1.5 to the floor, where its centre lies at 0 +
        // 0.5. Had it stayed asleep, it would still hang at 1.5.
        EXPECT_NEAR(top->transform().position().y, 0.5f, 0.05f) << "case " << int(take);
    }
}

TEST(PhysicsWorldSleep, AHeapThatHasStoppedFallsAsleepWithinASecondAndAPushWakesIt) {
    PhysicsFixture f;
    f.Box(6, 8);
    auto ball = BallMesh(40);
    auto cube = CubeMesh(Vec3(-0.4f), Vec3(0.4f));
    std::vector<Rigidbody*> items;
    for (int i = 0; i < 30; ++i) {
        const Vec3 at{-2.4f + 1.2f * static_cast<float>(i % 5), 1.0f + static_cast<float>(i / 15),
                      -3.0f + 1.2f * static_cast<float>((i / 5) % 3)};
        items.push_back(f.Item("Item", i % 3 ? ball : cube, at));
    }
    // Once every body has stayed below the sleep speeds for the sleep delay, the group sleeps.
    int stillSteps = 0, step = 0;
    // Ends as soon as no body is awake, or after 1500 steps (30 s) if the heap never gets there.
    for (; step < 1500 && f.physics->awakeBodyCount() > 0; ++step) {
        f.Steps(1);
        const bool still = std::all_of(items.begin(), items.end(), [](Rigidbody* rb) { return rb->IsSettled(); });
        // Starts again from zero whenever one item moves, so at the end it holds the length of the
        // last unbroken still stretch.
        stillSteps = still ? stillSteps + 1 : 0;
    }
    ASSERT_EQ(f.physics->awakeBodyCount(), 0) << "still awake after 30 s";
    // Steps turned into seconds; the extra 0.5 s allows 25 steps beyond the sleep delay.
    EXPECT_LE(stillSteps * World::kFixedDeltaTime, PhysicsWorld::kSleepDelay + 0.5f);
    // An impulse of 0.5 on a mass of 0.2 gives an upward speed of 2.5.
    items[0]->AddForce({0, 0.5f, 0}, ForceMode::Impulse);
    f.Steps(1);
    EXPECT_GT(f.physics->awakeBodyCount(), 0);
}

// A row of touching boxes on a floor whose first box slides to and fro along its neighbour for
// ever: the row is one touching group that can never sleep as a whole, as a big heap with a few
// rocking items.
struct RowWithASpinner : PhysicsFixture {
    std::vector<Rigidbody*> row;
    // Kept across calls to Run, so a second Run carries on the to-and-fro where the first one
    // stopped.
    int step = 0;
    RowWithASpinner() {
        StaticBox("Floor", {0, -0.5f, 0}, {40, 1, 10});
        // Boxes of width 1 at x = 0 to 7, so neighbours meet face to face.
        for (int i = 0; i < 8; ++i) row.push_back(DynamicBox("Box", {static_cast<float>(i), 0.5f, 0}, Vec3(1.0f)));
    }
    void Run(int steps) {
        for (int i = 0; i < steps; ++i, ++step) {
            // Set again before each step, so friction cannot slow the box to rest. The sign flips
            // every 10 steps: 0.3 * 10 * 0.02 = 0.06 units one way, then back.
            row[0]->SetVelocity({0, 0, (step / 10) % 2 ? 0.3f : -0.3f});
            Steps(1);
        }
    }
};

TEST(PhysicsWorldRest, TheStillPartOfAGroupThatCannotSleepRestsAndStaysWhereItLay) {
    RowWithASpinner f;
    f.Run(150);
    EXPECT_FALSE(f.row[0]->IsSleeping());
    // Boxes 1 and 2 may be kept awake by the sliding one, so only those from 3 on must rest; the
    // limit of 3 awake bodies below matches this.
    for (size_t i = 3; i < f.row.size(); ++i) {
        EXPECT_TRUE(f.row[i]->IsSleeping()) << "box " << i;
        EXPECT_NEAR(f.row[i]->transform().position().x, static_cast<float>(i), 0.05f) << "box " << i;
        EXPECT_NEAR(f.row[i]->transform().position().y, 0.5f, 0.05f) << "box " << i;
    }
    EXPECT_LE(f.physics->awakeBodyCount(), 3);
}

TEST(PhysicsWorldRest, ARestingBodyMovesAgainWhenPushedMovedTouchedOrLeftWithoutSupport) {
    enum class Act { Impulse, Teleport, TakeSupport, DropOnto };
    for (Act act : {Act::Impulse, Act::Teleport, Act::TakeSupport, Act::DropOnto}) {
        RowWithASpinner f;
        // Stands on box 6: the row's top is at 1.0 and half of 0.8 is 0.4, hence 1.4.
        Rigidbody* top = f.DynamicBox("Top", {6, 1.4f, 0}, Vec3(0.8f));
        f.Run(150);
        ASSERT_TRUE(top->IsSleeping() && f.row[6]->IsSleeping()) << "case " << int(act);
        Rigidbody* dropped = nullptr;
        float expectedY = 0.4f;  // on the floor
        switch (act) {
        case Act::Impulse: top->AddForce({0, 0, 3}, ForceMode::Impulse); break;
        case Act::Teleport: top->transform().SetPosition({6, 1.4f, 3}); break;
        // The gap left by box 6 is 1 wide, so the 0.8 box falls through it to the floor.
        case Act::TakeSupport: SceneObject::Destroy(f.row[6]->gameObject()); break;
        case Act::DropOnto:
            dropped = f.DynamicBox("Dropped", {6, 4.0f, 0}, Vec3(1.0f));
            expectedY = 1.4f;
            break;
        }
        f.Run(100);
        if (act == Act::Impulse || act == Act::Teleport) {
            // The row ends at z = 0.5 and the top box is 0.4 deep on either side, so beyond 0.9 it
            // is clear of the row and can reach the floor.
            EXPECT_GT(top->transform().position().z, 1.0f) << "case " << int(act);
        }
        EXPECT_NEAR(top->transform().position().y, expectedY, 0.05f) << "case " << int(act);
        if (dropped) {
            // Floor 0, row box 1.0, top box 0.8 and half of the dropped box 0.5 add up to 2.3.
            EXPECT_NEAR(dropped->transform().position().y, 2.3f, 0.05f) << "lands on the resting box, not in it";
        }
    }
}

TEST(PhysicsWorldQueries, DeepestPenetrationCountsOnlyDynamicBodiesOnTheMaskedLayers) {
    struct Case {
        const char* name;
        float gap;       // between the two boxes' faces; negative overlaps
        bool bothOnMask;  // the second body on layer 8 too
        float expected;
    };
    for (const Case& c : {Case{"apart", 0.5f, true, 0.0f}, Case{"overlapping", -0.3f, true, 0.3f},
                          Case{"overlapping, one off the mask", -0.3f, false, 0.0f}}) {
        PhysicsFixture f;
        Rigidbody* a = f.DynamicBox("A", {0, 5, 0}, Vec3(1.0f), 1.0f, 8);
        // Both boxes are 1 wide, so centres 1 + gap apart leave exactly that gap between the
        // faces; -0.3 puts B at x = 0.7 and overlaps by 0.3.
        Rigidbody* b = f.DynamicBox("B", {1.0f + c.gap, 5, 0}, Vec3(1.0f), 1.0f, c.bothOnMask ? 8 : 0);
        a->SetUseGravity(false);
        b->SetUseGravity(false);
        f.Steps(1);
        EXPECT_NEAR(f.physics->deepestPenetration(1 << 8), c.expected, 0.05f) << c.name;
    }
    // A dynamic body sunk into a static one does not count: walls are not items.
    PhysicsFixture f;
    // The floor is on layer 8 too, so only its being static can keep the 0.3 overlap out of the
    // result.
    f.StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10}, 8);
    f.DynamicBox("Sunk", {0, 0.2f, 0}, Vec3(1.0f), 1.0f, 8);
    f.Steps(1);
    EXPECT_EQ(f.physics->deepestPenetration(1 << 8), 0.0f);
}

TEST(PhysicsWorldLifecycle, TakingBodiesOutOfAHeapLeavesNoPairOfTheirsBehind) {
    PhysicsFixture f;
    f.Box(6, 8);
    f.Steps(1);
    // The floor and walls may form pairs among themselves, so the end is compared with this count
    // and not with zero.
    const int wallsOnly = f.physics->pairCount();
    auto ball = BallMesh(40);
    std::vector<Rigidbody*> items;
    for (int i = 0; i < 40; ++i)
        items.push_back(f.Item("Item", ball, {-2.4f + 1.2f * static_cast<float>(i % 5), 0.5f + static_cast<float>(i / 20),
                                              -3.0f + 1.0f * static_cast<float>((i / 5) % 4)}));
    f.Steps(100);
    // Makes sure the balls really lie against each other; with hardly any pairs the final check
    // would prove nothing.
    ASSERT_GT(f.physics->pairCount(), wallsOnly + 40);
    // Half leave by their components, one at a time (some asleep, some awake); half with their objects.
    for (size_t i = 0; i < items.size(); i += 2) {
        items[i]->GetComponent<MeshCollider>()->SetEnabled(false);
        items[i]->SetEnabled(false);
        // A step after each removal lets the rest of the heap react before the next ball leaves.
        f.Steps(1);
    }
    for (size_t i = 1; i < items.size(); i += 2) SceneObject::Destroy(items[i]->gameObject());
    f.Steps(1);
    EXPECT_EQ(f.physics->pairCount(), wallsOnly);
    EXPECT_EQ(f.physics->contactCount(), 0);
}
