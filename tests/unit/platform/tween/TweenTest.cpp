/*
 * Drives tweens by hand and compares transforms and plain values with worked-out numbers, midway
 * and at the end. A test builds objects in the fixture's world, starts tweens on them and then
 * steps time, so nothing depends on a real clock. Run and tweens->Step feed the tween system
 * directly, while the time scale test goes through world.Step. Linear easing is set where a midway
 * value is to be a plain proportion of the way.
 */
#include "TweenFixture.h"

#include "platform/core/Math.h"
#include "platform/tween/CatmullRomPath.h"

#include <vector>

namespace eng::test {
namespace {

using Tweens = TweenScene;

TEST_F(Tweens, MoveEndsOnTheTargetEasedOutQuadByDefault) {
    SceneObject* o = Make("box");
    const TweenHandle h = Tween::Move(o->transform(), {10, 0, 0}, 1.0f);
    Run(0.5f);
    // OutQuad at half time gives 1 - (1 - 0.5)^2 = 0.75, so x is 7.5 of 10; a linear default would
    // give 5.
    EXPECT_NEAR(o->transform().position().x, 7.5f, 1e-4f);
    EXPECT_TRUE(h.IsPlaying());
    Run(0.5f);
    EXPECT_EQ(o->transform().position(), Vec3(10, 0, 0));
    EXPECT_FALSE(h.IsActive());  // finished and killed by itself
}

TEST_F(Tweens, DelayWaitsAndTheStartIsReadWhenTheTweenStarts) {
    SceneObject* o = Make("box");
    Tween::Move(o->transform(), {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Run(0.25f);
    EXPECT_EQ(o->transform().position().x, 0.0f);
    // The tween must take its start from here and not from where the box was when Move was called:
    // half of the way from 4 to 10 is 7, while a start of 0 would give 5.
    o->transform().SetPosition({4, 0, 0});  // moved by someone else during the delay
    Run(0.75f);                             // 0.5 s into the move
    EXPECT_NEAR(o->transform().position().x, 7.0f, 1e-4f);
}

TEST_F(Tweens, OneAxisMoveLeavesTheOtherAxesFree) {
    SceneObject* o = Make("card", {1, 2, 3});
    Tween::MoveY(o->transform(), 12.0f, 1.0f).SetEase(Ease::Linear);
    tweens->Step(0.5f);
    EXPECT_EQ(o->transform().position(), Vec3(1, 7, 3));
    // x and z change in mid-tween. A tween that wrote the whole vector would put 1 and 3 back on
    // the next step.
    o->transform().SetPosition({-5, 7, 9});
    tweens->Step(0.5f);
    EXPECT_EQ(o->transform().position(), Vec3(-5, 12, 9));
}

TEST_F(Tweens, LocalMovesAndScaleWorkInTheParentsSpace) {
    SceneObject* parent = Make("parent", {100, 0, 0});
    SceneObject* child = SceneObject::Create("child", &parent->transform());
    Tween::LocalMove(child->transform(), {0, 0, 5}, 0.5f);
    // Both moves drive x, the first towards 0 and this one towards 2. The expected 2 needs the
    // tween made later to write last in a step.
    Tween::LocalMoveX(child->transform(), 2.0f, 0.5f);
    Tween::Scale(child->transform(), 0.7f, 0.5f);
    Run(0.5f);
    EXPECT_EQ(child->transform().localPosition(), Vec3(2, 0, 5));
    EXPECT_EQ(child->transform().position(), Vec3(102, 0, 5));
    EXPECT_EQ(child->transform().localScale(), Vec3(0.7f));
}

// Total signed turn about z, sampled every step (each step turns far less than half a turn).
float TurnAboutZ(TweenScene& scene, Transform& t, float seconds) {
    float turned = 0.0f, last = t.localEulerAngles().z;
    for (float s = 0.0f; s < seconds; s += 0.015625f) {
        scene.tweens->Step(0.015625f);
        const float z = t.localEulerAngles().z;
        // The angle read back wraps at 360, so the signed shortest difference is summed instead:
        // from 350 to 10 counts as +20, not -340. That holds only while a step turns less than 180
        // degrees.
        turned += Mathf::DeltaAngle(last, z);
        last = z;
    }
    return turned;
}

TEST_F(Tweens, BeyondThreeSixtyRotationTurnsTheWholeAngle) {
    SceneObject* wheel = Make("wheel");
    const int slot = 2;
    // With slot 2 the target is -(1080 + 60) = -1140 degrees, three full turns and 60 more. The
    // wheel comes to rest at -1140 + 4 * 360 = 300, so the end angle alone could not tell the full
    // turns from a short one.
    Tween::LocalRotate(wheel->transform(), {0, 0, -(1080.0f + 30.0f * slot)}, 5.0f, RotateMode::FastBeyond360)
        .SetEase(Ease::OutQuint);
    EXPECT_NEAR(TurnAboutZ(*this, wheel->transform(), 5.0f), -1140.0f, 0.5f);
    EXPECT_NEAR(wheel->transform().localEulerAngles().z, 300.0f, 0.01f);
}

TEST_F(Tweens, FastRotationTakesTheShortWayAndBeyondThreeSixtyThePlainDifference) {
    struct Case {
        RotateMode mode;
        float expectedTurn;
    };
    // From 10 to 350 the short way is -20 and the plain difference is +340. Both end at 350, so
    // the summed turn is what separates the modes.
    for (const Case c : {Case{RotateMode::Fast, -20.0f}, Case{RotateMode::FastBeyond360, 340.0f}}) {
        SceneObject* o = Make("item");
        o->transform().SetLocalEulerAngles({0, 0, 10});
        Tween::LocalRotate(o->transform(), {0, 0, 350}, 1.0f, c.mode).SetEase(Ease::Linear);
        EXPECT_NEAR(TurnAboutZ(*this, o->transform(), 1.0f), c.expectedTurn, 0.05f);
        EXPECT_NEAR(o->transform().localEulerAngles().z, 350.0f, 0.01f);
    }
}

TEST_F(Tweens, WorldRotationReachesTheWorldAnglesUnderATurnedParent) {
    SceneObject* parent = Make("parent");
    parent->transform().SetEulerAngles({0, 90, 0});
    SceneObject* child = SceneObject::Create("child", &parent->transform());
    // The target is in world angles, so the child's local rotation has to cancel the parent's 90
    // degrees about y. Writing the target as local angles would leave that turn in the world
    // result.
    Tween::Rotate(child->transform(), {0, 0, 45}, 0.5f);
    Run(0.5f);
    const Vec3 e = child->transform().eulerAngles();
    EXPECT_NEAR(e.x, 0.0f, 0.01f);
    EXPECT_NEAR(e.y, 0.0f, 0.01f);
    EXPECT_NEAR(e.z, 45.0f, 0.01f);
}

TEST_F(Tweens, PathGoesThroughItsPointsAtEvenSpeed) {
    SceneObject* coin = Make("coin");
    const std::vector<Vec3> hop = {{-60, 200, 0}, {-120, 0, 0}};
    Tween::LocalPath(coin->transform(), hop, 0.5f).SetEase(Ease::Linear);
    CatmullRomPath expected;
    // The tween is given only the points to visit and starts from where the coin is, so the
    // reference path needs the origin put in front.
    const std::vector<Vec3> withStart = {{0, 0, 0}, hop[0], hop[1]};
    expected.Build(withStart, 10);

    float highest = 0.0f;
    for (int i = 1; i <= 36; ++i) {  // 0.45 s of 0.5 s
        tweens->Step(0.0125f);
        highest = std::max(highest, coin->transform().localPosition().y);
    }
    // 36 steps of 0.0125 s make 0.45 s, which is 0.9 of the duration and, with linear easing, 0.9
    // of the path.
    EXPECT_NEAR(glm::distance(coin->transform().localPosition(), expected.Evaluate(0.9f)), 0.0f, 1e-3f);
    EXPECT_NEAR(highest, 200.0f, 2.0f);  // it went over the top point
    // Only 0.05 s is left, so this single 0.125 s step overshoots; the coin must still stop
    // exactly on the last point.
    Run(0.125f);
    EXPECT_EQ(coin->transform().localPosition(), hop[1]);
}

TEST_F(Tweens, ValueTweensReadAndWriteThroughTheGetterAndSetter) {
    float score = 20.0f;
    Color colour = Color::White();
    // The lambdas hold references to the locals above, so these tweens must not be stepped once
    // the test body has returned.
    Tween::To<float>([&] { return score; }, [&](float v) { score = v; }, 40.0f, 1.0f).SetEase(Ease::Linear);
    Tween::To<Color>([&] { return colour; }, [&](Color c) { colour = c; }, Color{1, 1, 1, 0.2f}, 1.0f)
        .SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_NEAR(score, 30.0f, 1e-4f);
    EXPECT_NEAR(colour.a, 0.6f, 1e-4f);
    EXPECT_EQ(colour.r, 1.0f);
    Run(0.5f);
    EXPECT_EQ(score, 40.0f);
}

TEST_F(Tweens, UnscaledTweensRunWhileGameTimeIsStopped) {
    SceneObject* o = Make("panel");
    Tween::MoveX(o->transform(), 10.0f, 1.0f).SetEase(Ease::Linear);
    SceneObject* u = Make("popup");
    Tween::MoveX(u->transform(), 10.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    // Run would pass its dt straight to the tween system and never meet the time scale, hence
    // world.Step below. Four steps of 0.125 s take the unscaled tween halfway, to 5.
    world.SetTimeScale(0.0f);
    for (int i = 0; i < 4; ++i) world.Step(0.125f);  // through the frame loop's AfterUpdate
    EXPECT_EQ(o->transform().position().x, 0.0f);
    EXPECT_NEAR(u->transform().position().x, 5.0f, 1e-4f);
}

TEST_F(Tweens, OnUpdateRunsOnEveryStepAndOnCompleteOnceAtTheEnd) {
    float v = 0.0f;
    int updates = 0, completes = 0;
    Tween::To<float>([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.5f)
        .OnUpdate([&] { ++updates; })
        .OnComplete([&] { ++completes; });
    Run(1.0f);
    // The step that finishes the tween counts as an update too, so 0.5 / 0.125 gives 4, not 3.
    EXPECT_EQ(updates, 4);  // 0.5 s in 0.125 s steps; later steps find it gone
    EXPECT_EQ(completes, 1);
}

}  // namespace
}  // namespace eng::test
