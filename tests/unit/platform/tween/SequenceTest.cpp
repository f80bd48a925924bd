/*
 * Checks that a sequence plays its steps and callbacks at the right times, in the right order and
 * under loops. Steps are placed on a timeline while it is built, and the first step of time closes
 * it to further building. A tween put into a sequence is driven by it alone. The tests log
 * callbacks with the time they ran and compare positions at chosen moments.
 */
#include "TweenFixture.h"

#include "platform/log/Log.h"

#include <string>
#include <utility>
#include <vector>

namespace eng::test {
namespace {

// Adds a clock and a call log to the tween scene. Only Tick moves the clock, so a test that calls
// Step itself gets no useful times from Mark.
struct Sequences : TweenScene {
    float clock = 0.0f;  // seconds stepped so far
    std::vector<std::pair<std::string, float>> calls;

    std::function<void()> Mark(std::string name) {
        // The closure keeps its own copy of the name but points to this fixture, so it must not
        // run after the test has ended.
        return [this, name] { calls.emplace_back(name, clock); };
    }
    void Tick(float seconds, float dt = 0.125f) {
        // The small margin prevents an extra step when rounding leaves t just below the target.
        // The default 0.125 is exact in binary, which is why times can be compared with ==.
        for (float t = 0.0f; t < seconds - 1e-6f; t += dt) {
            // The clock moves before the step, so a callback is logged with the time at which its
            // step ends.
            clock += dt;
            tweens->Step(dt);
        }
    }
};

TEST_F(Sequences, AppendPlaysStepsInTurnAndJoinStartsWithThePreviousStep) {
    SceneObject* o = Make("item");
    Transform& t = o->transform();
    Tween::Sequence()
        .Append(Tween::MoveX(t, 10.0f, 1.0f).SetEase(Ease::Linear))
        .Join(Tween::Scale(t, 2.0f, 1.0f).SetEase(Ease::Linear))
        .Append(Tween::MoveY(t, 4.0f, 1.0f).SetEase(Ease::Linear))
        .Append(Tween::MoveX(t, 0.0f, 1.0f).SetEase(Ease::Linear));
    Tick(0.5f);
    EXPECT_EQ(t.position(), Vec3(5, 0, 0));
    EXPECT_EQ(t.localScale(), Vec3(1.5f));
    Tick(1.0f);
    EXPECT_EQ(t.position(), Vec3(10, 2, 0));
    EXPECT_EQ(t.localScale(), Vec3(2.0f));
    Tick(1.0f);  // the last step starts from where the first one ended
    // A step reads its start value when its turn comes. Read at build time, x would have been 0
    // and a move to 0 would go nowhere.
    EXPECT_EQ(t.position(), Vec3(5, 4, 0));
}

TEST_F(Sequences, InsertAndIntervalsPlaceStepsByTime) {
    SceneObject* o = Make("item");
    Transform& t = o->transform();
    // Before the last call x moves from 1 to 2 seconds and y from 0.5 to 1.5. PrependInterval
    // shifts everything by 0.5, giving 1.5 to 2.5 for x, 1 to 2 for y, and a length of 2.5.
    const TweenHandle s = Tween::Sequence()
                              .AppendInterval(1.0f)
                              .Append(Tween::MoveX(t, 8.0f, 1.0f).SetEase(Ease::Linear))
                              .Insert(0.5f, Tween::MoveY(t, 4.0f, 1.0f).SetEase(Ease::Linear))
                              .PrependInterval(0.5f);
    EXPECT_EQ(s.Duration(), 2.5f);
    Tick(1.0f);
    EXPECT_EQ(t.position(), Vec3(0, 0, 0));
    Tick(0.5f);
    EXPECT_EQ(t.position(), Vec3(0, 2, 0));
    Tick(0.5f);
    // At 2 seconds y has just arrived and x is half-way.
    EXPECT_EQ(t.position(), Vec3(4, 4, 0));
}

// A callback counts towards the length: the interval after the one at 0.25 s starts there.
TEST_F(Sequences, CallbacksRunInTimeOrderAtTheirPlace) {
    SceneObject* o = Make("item");
    // The callback at 0.25 makes the sequence 0.25 long, so the interval ends at 0.75, where "b"
    // sits and the move begins. The move ends at 1.75, and the prepended second shifts every time
    // by one.
    Tween::Sequence()
        .InsertCallback(0.25f, Mark("a"))
        .AppendInterval(0.5f)
        .AppendCallback(Mark("b"))
        .Append(Tween::MoveX(o->transform(), 1.0f, 1.0f).OnComplete(Mark("moved")))
        .AppendCallback(Mark("c"))
        .PrependInterval(1.0f)
        .OnComplete(Mark("done"));
    Tick(3.0f);
    // Three calls share 2.75, so their order counts: the tween's own OnComplete, then the callback
    // placed after it, then the sequence's OnComplete.
    const std::vector<std::pair<std::string, float>> expected = {
        {"a", 1.25f}, {"b", 1.75f}, {"moved", 2.75f}, {"c", 2.75f}, {"done", 2.75f}};
    EXPECT_EQ(calls, expected);
}

TEST_F(Sequences, OneLongStepStillRunsEveryCallbackInOrder) {
    SceneObject* o = Make("item");
    float xWhenBRan = -1.0f;
    Tween::Sequence()
        .AppendCallback(Mark("start"))
        .Append(Tween::MoveX(o->transform(), 3.0f, 0.5f))
        .AppendCallback([&] { xWhenBRan = o->transform().position().x; })
        .Append(Tween::MoveX(o->transform(), 9.0f, 0.5f))
        .AppendCallback(Mark("end"));
    // One step longer than the whole sequence must still finish the first move before its callback
    // and only then play the second. That is why the callback reads 3 and not 9.
    tweens->Step(10.0f);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].first, "start");
    EXPECT_EQ(calls[1].first, "end");
    EXPECT_EQ(xWhenBRan, 3.0f);
    EXPECT_EQ(o->transform().position().x, 9.0f);
}

TEST_F(Sequences, ACallbackAtTheStartRunsOnTheFirstStepNotAtBuildTime) {
    const TweenHandle s = Tween::Sequence().AppendCallback(Mark("now"));
    EXPECT_TRUE(calls.empty());
    Tick(0.125f);
    ASSERT_EQ(calls.size(), 1u);
    // A sequence holding only a callback has no length, so the first step both runs it and ends
    // the sequence.
    EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, ATweenInsideASequenceIsNotSteppedOnItsOwn) {
    SceneObject* o = Make("item");
    const TweenHandle move = Tween::MoveX(o->transform(), 10.0f, 1.0f).SetEase(Ease::Linear);
    const TweenHandle s = Tween::Sequence().AppendInterval(1.0f).Append(move);
    Tick(0.5f);
    EXPECT_EQ(o->transform().position().x, 0.0f);
    {
        // The block limits the capture to the refused kill.
        Log::Capture log;
        move.Kill();  // refused: the sequence owns it
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "through its sequence"));
    }
    EXPECT_TRUE(move.IsActive());
    Tick(1.0f);
    // After 1.5 seconds the interval is over and the move is half done, which also shows that the
    // refused kill changed nothing.
    EXPECT_EQ(o->transform().position().x, 5.0f);
    s.Kill();
    EXPECT_FALSE(move.IsActive());
}

TEST_F(Sequences, BuildingAfterTheStartIsRefusedWithAClearError) {
    const TweenHandle s = Tween::Sequence().AppendInterval(1.0f);
    // Any step, however short, starts the sequence and so ends the time for building it.
    Tick(0.125f);
    Log::Capture log;
    int ran = 0;
    s.AppendCallback([&] { ++ran; });
    EXPECT_TRUE(log.Contains(LogLevel::Error, "AppendCallback"));
    Tick(1.0f);
    // The refused callback isn't kept for later either: it stays unrun when the sequence reaches
    // its end.
    EXPECT_EQ(ran, 0);
}

TEST_F(Sequences, RestartLoopsReplayStepsAndCallbacksEachLoop) {
    SceneObject* o = Make("item");
    int starts = 0;
    Tween::Sequence()
        .AppendCallback([&] { ++starts; })
        .Append(Tween::MoveX(o->transform(), 4.0f, 1.0f).SetEase(Ease::Linear))
        .SetLoops(3, LoopType::Restart)
        .OnComplete(Mark("done"));
    Tick(1.5f);
    // At 1.5 seconds the second loop is half done. The callback at its start has run again, and x
    // went back to 0 before moving to 2.
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(o->transform().position().x, 2.0f);
    Tick(1.5f);
    EXPECT_EQ(starts, 3);
    EXPECT_EQ(o->transform().position().x, 4.0f);
    // OnComplete belongs to the whole run of three loops, not to each loop.
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(Sequences, YoyoLoopsPlayTheStepsBackward) {
    SceneObject* o = Make("item");
    Transform& t = o->transform();
    Tween::Sequence()
        .Append(Tween::MoveX(t, 4.0f, 1.0f).SetEase(Ease::Linear))
        .Append(Tween::MoveY(t, 2.0f, 1.0f).SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Yoyo);
    Tick(2.5f);  // half a second back into the return leg
    // Time 2.5 mirrors to 1.5 on the forward timeline, where x is done and y is half-way.
    EXPECT_EQ(t.position(), Vec3(4, 1, 0));
    Tick(1.0f);
    // Time 3.5 mirrors to 0.5: y is back at 0 and x is half undone.
    EXPECT_EQ(t.position(), Vec3(2, 0, 0));
    Tick(0.5f);
    EXPECT_EQ(t.position(), Vec3(0, 0, 0));
}

}  // namespace
}  // namespace eng::test

namespace eng::test {
namespace {

TEST_F(Sequences, ASequenceInsideASequencePlaysAsOneStep) {
    SceneObject* o = Make("item");
    Transform& t = o->transform();
    // With its two loops the inner sequence is 2 seconds long. The outer one plays it from 0.5 to
    // 2.5 and the y move from 2.5 to 3.5.
    const TweenHandle inner = Tween::Sequence()
                                  .Append(Tween::MoveX(t, 2.0f, 1.0f).SetEase(Ease::Linear))
                                  .AppendCallback(Mark("inner"))
                                  .SetLoops(2, LoopType::Yoyo);
    Tween::Sequence()
        .AppendInterval(0.5f)
        .Append(inner)
        .Append(Tween::MoveY(t, 4.0f, 1.0f).SetEase(Ease::Linear))
        .OnComplete(Mark("outer"));
    Tick(1.0f);
    EXPECT_EQ(t.position(), Vec3(1, 0, 0));
    Tick(1.0f);
    EXPECT_EQ(t.position(), Vec3(1, 0, 0));  // half-way back
    Tick(1.0f);
    EXPECT_EQ(t.position(), Vec3(0, 2, 0));
    Tick(0.5f);
    // The inner callback sits at the turning point of the yoyo, 1 second into the inner sequence,
    // and runs once there, not a second time for the way back.
    const std::vector<std::pair<std::string, float>> expected = {{"inner", 1.5f}, {"outer", 3.5f}};
    EXPECT_EQ(calls, expected);
}

}  // namespace
}  // namespace eng::test
