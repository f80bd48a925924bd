/*
 * Checks repeated playing: yoyo and restart loops, endless loops, and pausing and restarting by
 * hand. The moves are linear, so each expected value follows from the time run so far. Completion
 * comes once, after the last loop, and by default it also ends the tween.
 */
#include "TweenFixture.h"

namespace eng::test {
namespace {

using Loops = TweenScene;

TEST_F(Loops, ThreeYoyoLoopsGoUpDownAndUpThenComplete) {
    SceneObject* light = Make("light");
    int completes = 0;
    // Each leg lasts 0.25 seconds between 1 and 1.3. An odd number of legs ends at 1.3; an even
    // number would end back at 1.
    Tween::Scale(light->transform(), 1.3f, 0.25f)
        .SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Yoyo)
        .OnComplete([&] { ++completes; });
    Run(0.125f);
    EXPECT_NEAR(light->transform().localScale().x, 1.15f, 1e-5f);
    Run(0.125f);
    EXPECT_NEAR(light->transform().localScale().x, 1.3f, 1e-5f);
    Run(0.25f);
    EXPECT_NEAR(light->transform().localScale().x, 1.0f, 1e-5f);
    EXPECT_EQ(completes, 0);
    Run(0.25f);
    EXPECT_NEAR(light->transform().localScale().x, 1.3f, 1e-5f);
    EXPECT_EQ(completes, 1);
}

TEST_F(Loops, RestartLoopsJumpBackToTheStart) {
    SceneObject* o = Make("strip");
    const TweenHandle h = Tween::MoveX(o->transform(), 10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2);
    Run(1.5f);
    // After 1.5 of 2 seconds the second loop is half done, so x is 5 again. The last loop stays at
    // 10 and doesn't jump back to 0.
    EXPECT_EQ(o->transform().position().x, 5.0f);
    EXPECT_TRUE(h.IsPlaying());
    Run(0.5f);
    EXPECT_EQ(o->transform().position().x, 10.0f);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(Loops, AnEndlessYoyoKeepsItsPhaseOverALongSessionAndNeverCompletes) {
    float alpha = 1.0f;
    bool completed = false;
    const TweenHandle blink = Tween::To<float>([&] { return alpha; }, [&](float a) { alpha = a; }, 0.2f, 0.5f)
                                  .SetEase(Ease::Linear)
                                  .SetLoops(-1, LoopType::Yoyo)
                                  .OnComplete([&] { completed = true; });
    // 1000.25 seconds are 2000.5 legs of 0.5. Leg 2000 is even and so runs forward, and half of
    // the way from 1 to 0.2 is 0.6.
    Run(1000.25f, 0.25f);  // a forward leg, half-way
    EXPECT_NEAR(alpha, 0.6f, 1e-4f);
    Run(0.5f, 0.25f);  // the backward leg, half-way
    EXPECT_NEAR(alpha, 0.6f, 1e-4f);
    Run(0.25f, 0.25f);
    // 1001 seconds make 2002 whole legs, which brings the value back to its start.
    EXPECT_NEAR(alpha, 1.0f, 1e-4f);
    EXPECT_TRUE(blink.IsPlaying());
    EXPECT_FALSE(completed);
    // An endless tween has no total length and reports -1, so check for that before computing with
    // Duration.
    EXPECT_EQ(blink.Duration(), -1.0f);
    blink.Kill();
    Run(0.25f, 0.25f);
    EXPECT_NEAR(alpha, 1.0f, 1e-4f);
}

TEST_F(Loops, PausedTweensHoldAndRestartBeginsAgainFromTheStartValues) {
    SceneObject* o = Make("o");
    const TweenHandle h = Tween::MoveX(o->transform(), 8.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.25f);
    Run(0.75f);
    // The delay takes 0.25 of the 0.75 seconds, leaving half of the move.
    EXPECT_EQ(o->transform().position().x, 4.0f);
    h.Pause();
    Run(1.0f);
    EXPECT_EQ(o->transform().position().x, 4.0f);
    EXPECT_FALSE(h.IsPlaying());
    h.Play();
    Run(0.25f);
    EXPECT_EQ(o->transform().position().x, 6.0f);
    h.Restart();  // the delay waits again
    // Restart writes the start value at once, without waiting for a step.
    EXPECT_EQ(o->transform().position().x, 0.0f);
    Run(0.5f);
    // Of the 0.5 seconds the delay takes half again, so a quarter of the way to 8 is done.
    EXPECT_EQ(o->transform().position().x, 2.0f);
}

TEST_F(Loops, WithAutoKillOffAFinishedTweenStaysAndCanRestart) {
    SceneObject* o = Make("o");
    // With auto kill off the record stays in use after the end, so the handle remains valid until
    // the tween is killed.
    const TweenHandle h = Tween::MoveX(o->transform(), 8.0f, 0.5f).SetEase(Ease::Linear).SetAutoKill(false);
    Run(1.0f);
    EXPECT_TRUE(h.IsActive());
    EXPECT_TRUE(h.IsComplete());
    EXPECT_FALSE(h.IsPlaying());
    h.Restart();
    Run(0.25f);
    EXPECT_EQ(o->transform().position().x, 4.0f);
}

}  // namespace
}  // namespace eng::test
