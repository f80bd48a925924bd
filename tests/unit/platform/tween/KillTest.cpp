/*
 * Covers the ways a tween can end early: killed by handle, by target or all at once, completed
 * from a callback, or stopped because its object was destroyed. They differ in what they leave
 * behind: a plain kill keeps the current value and runs OnKill, a completing kill jumps to the end
 * value first, and destruction runs no callback. Handles may outlive their tweens, so many checks
 * ask a handle about a tween that is gone.
 */
#include "TweenFixture.h"

#include "platform/log/Log.h"

#include <memory>
#include <string>
#include <vector>

namespace eng::test {
namespace {

using Killing = TweenScene;

TEST_F(Killing, KillWithoutCompletingSkipsOnCompleteAndWithCompletingJumpsToTheEnd) {
    struct Case {
        bool complete;
        float expectedX;
        std::vector<std::string> expectedCalls;
    };
    // Linear motion to 10 is at 5 after half of its second. A plain kill leaves it there; a
    // completing one sets 10 and calls OnComplete before OnKill.
    const Case cases[] = {
        {false, 5.0f, {"kill"}},
        {true, 10.0f, {"complete", "kill"}},
    };
    for (const Case& c : cases) {
        SceneObject* o = Make("item");
        std::vector<std::string> calls;
        const TweenHandle h = Tween::MoveX(o->transform(), 10.0f, 1.0f)
                                  .SetEase(Ease::Linear)
                                  .OnComplete([&] { calls.push_back("complete"); })
                                  .OnKill([&] { calls.push_back("kill"); });
        Run(0.5f);
        h.Kill(c.complete);
        // Time runs on after the kill to show that the value no longer changes and no callback
        // comes late.
        Run(1.0f);
        EXPECT_EQ(o->transform().position().x, c.expectedX) << "complete=" << c.complete;
        EXPECT_EQ(calls, c.expectedCalls) << "complete=" << c.complete;
        EXPECT_FALSE(h.IsActive());
    }
}

TEST_F(Killing, KillingASequenceWithCompletingSetsEveryStepToItsEnd) {
    SceneObject* o = Make("item");
    int inner = 0, completes = 0;
    const TweenHandle s = Tween::Sequence()
                              .Append(Tween::MoveX(o->transform(), 3.0f, 1.0f))
                              .AppendCallback([&] { ++inner; })
                              .Append(Tween::MoveY(o->transform(), 4.0f, 1.0f))
                              .OnComplete([&] { ++completes; });
    Run(0.5f);
    // At this point the x move is half done and the y move hasn't begun, yet both must reach their
    // ends.
    s.Kill(true);
    EXPECT_EQ(o->transform().position(), Vec3(3, 4, 0));
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(inner, 0);  // the sequence's own callbacks are skipped when jumping
}

TEST_F(Killing, StaleHandlesAreSafeAndNeverReachARecycledTween) {
    SceneObject* o = Make("item");
    const TweenHandle old = Tween::MoveX(o->transform(), 1.0f, 0.25f);
    Run(0.5f);  // finished; its record goes back to the pool
    old.Kill();
    old.Kill(true);
    old.Pause();
    old.Complete();
    EXPECT_FALSE(old.IsActive());
    EXPECT_FALSE(TweenHandle{}.IsActive());
    TweenHandle{}.Kill();

    // A new tween may take over the freed record. The old handle must still compare unequal and
    // leave the new tween alone, so a handle can't be told apart by its record only.
    const TweenHandle fresh = Tween::MoveX(o->transform(), 9.0f, 1.0f);  // likely the same record
    old.Kill();
    old.Pause();
    EXPECT_TRUE(fresh.IsPlaying());
    EXPECT_NE(old, fresh);
}

TEST_F(Killing, AHandleHeldPerPurposeIsKilledBeforeItsReplacementStarts) {
    SceneObject* o = Make("item");
    TweenHandle seqMove;
    int firstEnded = 0;
    seqMove = Tween::Sequence()
                  .Append(Tween::Move(o->transform(), {6, 0, 0}, 0.375f).SetEase(Ease::Linear))
                  .AppendCallback([&] { ++firstEnded; });
    Run(0.125f);
    // Assigning a new handle doesn't stop the old tween, since tweens run on without any handle.
    // Without this kill both sequences would write the position.
    seqMove.Kill();
    seqMove = Tween::Sequence().Append(Tween::Move(o->transform(), {2, 4, 0}, 0.25f).SetEase(Ease::Linear));
    Run(0.125f);
    // The first move covers a third of 6 in 0.125 of 0.375 seconds, so it is cut at x = 2. The
    // second starts there and is half-way to y = 4 after 0.125 of its 0.25 seconds.
    EXPECT_EQ(o->transform().position(), Vec3(2, 2, 0));  // from (2,0,0) where the first was cut
    Run(0.5f);
    EXPECT_EQ(o->transform().position(), Vec3(2, 4, 0));
    EXPECT_EQ(firstEnded, 0);
}

TEST_F(Killing, KillTargetStopsEveryTweenOfThatTargetOnly) {
    SceneObject* coin = Make("coin");
    SceneObject* other = Make("other");
    int completes = 0;
    Tween::MoveX(coin->transform(), 5.0f, 1.0f).OnComplete([&] { ++completes; });
    Tween::Scale(coin->transform(), 2.0f, 1.0f);
    Tween::MoveX(other->transform(), 5.0f, 1.0f).SetEase(Ease::Linear);
    float alpha = 1.0f;
    // A tween made from a getter and setter is tied to no object here, so SetTarget gives it a key
    // that KillTarget can find.
    Tween::To<float>([&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 1.0f).SetTarget(&alpha);
    Run(0.5f);
    const Vec3 at = coin->transform().position();

    EXPECT_TRUE(Tween::IsTweening(&coin->transform()));
    // Passing the object finds the tweens made on its transform: the move and the scale. The tween
    // on alpha has a different target and needs its own call.
    EXPECT_EQ(Tween::KillTarget(coin), 2);
    EXPECT_EQ(Tween::KillTarget(&alpha), 1);
    Run(1.0f);
    EXPECT_EQ(coin->transform().position(), at);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(Tween::IsTweening(&coin->transform()));
    EXPECT_EQ(other->transform().position().x, 5.0f);
    EXPECT_EQ(Tween::KillTarget(coin->transform()), 0);
}

// Unlike Kill, destruction skips even OnKill, because a callback could reach into the object that
// is going away.
TEST_F(Killing, ADestroyedTargetStopsItsTweenAndSequenceWithoutAnyCallback) {
    SceneObject* item = Make("item");
    int calls = 0;
    const TweenHandle move = Tween::MoveX(item->transform(), 5.0f, 1.0f).OnComplete([&] { ++calls; }).OnKill([&] {
        ++calls;
    });
    const TweenHandle seq = Tween::Sequence()
                                .Append(Tween::Scale(item->transform(), 0.5f, 1.0f))
                                .AppendCallback([&] { ++calls; })
                                .OnComplete([&] { ++calls; });
    Run(0.25f);
    SceneObject::Destroy(item);
    EXPECT_FALSE(move.IsActive());  // known at once, before the next step
    world.FlushDestroyed();         // the memory is gone; the sanitizer watches the next steps
    // Both tweens would have ended within these two seconds, so a callback left in place would
    // have been counted.
    Run(2.0f);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(tweens->ActiveCount(), 0);
}

TEST_F(Killing, ALinkedValueTweenStopsWhenItsOwnerIsDestroyed) {
    SceneObject* owner = Make("label");
    // Lives as long as its owner, like a component's field.
    auto colour = std::make_unique<float>(1.0f);
    float* p = colour.get();
    // The lambdas hold a bare pointer, which dangles once the float is freed. SetLink ties the
    // tween to the owner so that it stops before the setter can write there.
    Tween::To<float>([p] { return *p; }, [p](float v) { *p = v; }, 0.0f, 1.0f).SetLink(*owner);
    Run(0.25f);
    SceneObject::Destroy(owner);
    colour.reset();  // the setter must never run again
    Run(1.0f);
    EXPECT_EQ(tweens->ActiveCount(), 0);
}

TEST_F(Killing, CallbacksMayStartKillAndCompleteTweensDuringTheStep) {
    SceneObject* o = Make("item");
    TweenHandle self, next, other;
    other = Tween::MoveY(o->transform(), 4.0f, 10.0f);
    // The lambda captures the handles by reference because self gets its value only after OnUpdate
    // has been set. They must stay in scope for as long as the tween runs.
    self = Tween::MoveX(o->transform(), 1.0f, 1.0f).OnUpdate([&] {
        if (self.Elapsed() < 0.5f) return;
        self.Complete();  // asked from inside its own step: done when the step returns
        other.Kill(true);
        // Starting a tween here adds to the set of tweens while it is being stepped, so the system
        // must cope with growth as well as removal during a step.
        next = Tween::MoveZ(o->transform(), 2.0f, 0.25f).SetEase(Ease::Linear);
    });
    Run(0.5f);
    EXPECT_FALSE(self.IsActive());
    EXPECT_EQ(o->transform().position().x, 1.0f);
    EXPECT_EQ(o->transform().position().y, 4.0f);
    EXPECT_TRUE(next.IsPlaying());
    Run(0.125f);  // the new tween moves from the next step on
    // 0.125 of 0.25 seconds is half of the way to 2. Had the new tween also moved in the step that
    // made it, z would be past 1.
    EXPECT_EQ(o->transform().position().z, 1.0f);
}

TEST_F(Killing, KillAllClearsTheSystem) {
    SceneObject* o = Make("item");
    for (int i = 0; i < 5; ++i) Tween::MoveX(o->transform(), 1.0f, 1.0f);
    Tween::Sequence().AppendInterval(1.0f);
    // Five moves of the same property count separately, as a new tween doesn't replace an older
    // one. The sequence adds one, and its interval adds nothing.
    EXPECT_EQ(tweens->ActiveCount(), 6);
    EXPECT_EQ(Tween::KillAll(), 6);
    EXPECT_EQ(tweens->ActiveCount(), 0);
}

// This is a plain TEST without the fixture, so no tween system exists while it runs.
TEST(TweenSystemless, MakingATweenWithoutASystemLogsAndGivesAnEmptyHandle) {
    Log::Capture log;
    float v = 0.0f;
    const TweenHandle h = Tween::To<float>([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
    EXPECT_FALSE(h.IsActive());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no TweenSystem"));
    // An empty handle accepts calls and does nothing, so callers need no check after a failed
    // creation.
    h.Kill();
}

}  // namespace
}  // namespace eng::test
