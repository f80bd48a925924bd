// Routines: timing of each wait, ownership by the component, and frame lifetime.
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace eng;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Sets a flag when destroyed, so a test sees whether the coroutine frame was freed.
struct FrameProbe {
    // Must outlive the coroutine frame, because the destructor writes through it.
    bool* freed;
    ~FrameProbe() { *freed = true; }
};

class Host : public Component {};

// Records the number of the frame in which the wait ended. The frame keeps only a reference to the
// vector, so the caller's vector must live until the routine has finished or been stopped.
Routine WaitThenMark(float seconds, std::vector<int64_t>& frames) {
    co_await WaitForSeconds{seconds};
    frames.push_back(Time::frameCount());
}

// Counts before it waits, so the first tick falls inside StartRoutine. The loop has no exit, so
// freed can turn true only when the frame is destroyed from outside.
Routine Ticker(int& ticks, bool& freed) {
    FrameProbe probe{&freed};
    for (;;) {
        ++ticks;
        co_await NextFrame{};
    }
}

class RoutineTest : public ::testing::Test {
protected:
    // Declared first because members are initialised in order: the world must be active before
    // Create runs for obj.
    World world;
    SceneObject* obj = SceneObject::Create("host");
    Host* host = obj->AddComponent<Host>();
};

}  // namespace

// A wait ends on the first frame that reaches its time: 0.02 s is more than one frame (0.0167 s)
// but less than two (0.0333 s), so it ends on frame 2, while 0.016 s ends on frame 1. Zero and
// negative waits still last until the next frame.
TEST_F(RoutineTest, WaitForSecondsResumesOnTheFirstFrameWhoseTimeHasAdvancedEnough) {
    struct Case {
        float seconds;
        int64_t frameAfterStart;  // started before frame 1, at time 0
    };
    // 1/60 s frames: time after frame n is n/60.
    const Case cases[] = {{0.5f, 30}, {1.0f, 60}, {0.02f, 2}, {0.0f, 1}, {-1.0f, 1}, {0.016f, 1}};
    for (const Case& c : cases) {
        // The newest world is the active one, so the host lands here and not in the fixture's
        // world, and each case starts with its clock at zero.
        World w;
        auto* h = SceneObject::Create("h")->AddComponent<Host>();
        std::vector<int64_t> frames;
        h->StartRoutine(WaitThenMark(c.seconds, frames));
        // Runs past the longest wait of 60 frames, so a routine that resumed twice would show up
        // in the size check.
        w.StepFrames(90, kFrame);
        ASSERT_EQ(frames.size(), 1u) << c.seconds;
        EXPECT_EQ(frames[0], c.frameAfterStart) << "WaitForSeconds{" << c.seconds << "}";
    }
}

TEST_F(RoutineTest, WaitForSecondsCountsScaledTimeAndRealtimeDoesNot) {
    std::vector<int64_t> scaled, real;
    // The vector is a parameter and not a capture: captures of a coroutine lambda live in the
    // closure object, while parameters are kept in the frame.
    auto realRoutine = [](std::vector<int64_t>& out) -> Routine {
        co_await WaitForSecondsRealtime{0.5f};
        out.push_back(Time::frameCount());
    };
    // At half speed a frame adds 1/120 s of scaled time, so 0.5 s takes 60 frames. The realtime
    // wait still gains 1/60 s a frame and ends after 30.
    world.SetTimeScale(0.5f);
    host->StartRoutine(WaitThenMark(0.5f, scaled));
    host->StartRoutine(realRoutine(real));
    world.StepFrames(70, kFrame);
    EXPECT_EQ(real, std::vector<int64_t>{30});
    EXPECT_EQ(scaled, std::vector<int64_t>{60});
}

TEST_F(RoutineTest, RunsToItsFirstWaitInsideStartRoutineThenOncePerFrame) {
    int ticks = 0;
    bool freed = false;
    RoutineHandle h = host->StartRoutine(Ticker(ticks, freed));
    EXPECT_EQ(ticks, 1);
    world.StepFrames(3, kFrame);
    // One tick from StartRoutine and one from each of the three frames.
    EXPECT_EQ(ticks, 4);
    EXPECT_TRUE(h.IsRunning());
    h.Stop();
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(freed) << "stopping a suspended routine frees its frame at once";
    world.Step(kFrame);
    EXPECT_EQ(ticks, 4);
}

TEST_F(RoutineTest, StopsWhenItsObjectIsDeactivatedOrDestroyedButNotWhenTheComponentIsDisabled) {
    struct Case {
        const char* what;
        void (*act)(SceneObject*, Host*);
        bool keepsRunning;
    };
    const Case cases[] = {
        {"deactivate the object", [](SceneObject* o, Host*) { o->SetActive(false); }, false},
        {"deactivate the parent", [](SceneObject* o, Host*) { o->transform().parent()->gameObject()->SetActive(false); }, false},
        {"destroy the object", [](SceneObject* o, Host*) { SceneObject::Destroy(o); }, false},
        {"destroy the component", [](SceneObject*, Host* h) { SceneObject::Destroy(h); }, false},
        {"disable the component", [](SceneObject*, Host* h) { h->SetEnabled(false); }, true},
    };
    for (const Case& c : cases) {
        World w;
        SceneObject* parent = SceneObject::Create("parent");
        SceneObject* o = SceneObject::Create("o", &parent->transform());
        auto* h = o->AddComponent<Host>();
        int ticks = 0;
        bool freed = false;
        RoutineHandle handle = h->StartRoutine(Ticker(ticks, freed));
        w.Step(kFrame);
        c.act(o, h);
        w.StepFrames(2, kFrame);
        // The handle is asked after the object or component may be gone, so it must answer without
        // relying on either.
        EXPECT_EQ(handle.IsRunning(), c.keepsRunning) << c.what;
        // One tick at the start and one from the first step make 2. A routine that survives the
        // action gains two more.
        EXPECT_EQ(ticks, c.keepsRunning ? 4 : 2) << c.what;
        EXPECT_EQ(freed, !c.keepsRunning) << c.what;
    }
}

TEST_F(RoutineTest, RoutineThatDestroysItsOwnObjectEndsWithoutTouchingFreedMemory) {
    bool freed = false;
    int after = 0;
    auto selfDestroy = [](SceneObject* o, bool& f, int& afterCount) -> Routine {
        FrameProbe probe{&f};
        // Moves the rest into the frame loop, so that Destroy is called while the world is
        // stepping and not inside StartRoutine.
        co_await NextFrame{};
        SceneObject::Destroy(o);
        // The frame lives until this suspension returns control to the loop.
        ++afterCount;
        co_await NextFrame{};
        ++afterCount;
    };
    RoutineHandle h = host->StartRoutine(selfDestroy(obj, freed, after));
    world.StepFrames(3, kFrame);
    EXPECT_TRUE(freed);
    // The increment after Destroy still runs, and the one behind the next wait does not.
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, RoutineThatStopsItselfThroughItsHandleEndsAtItsNextSuspension) {
    RoutineHandle handle;
    int steps = 0;
    auto selfStop = [](RoutineHandle& hd, int& s) -> Routine {
        // This wait is needed: the body starts inside StartRoutine, before the returned handle has
        // been assigned. By the time it resumes, hd refers to the filled handle.
        co_await NextFrame{};
        ++s;
        hd.Stop();
        co_await NextFrame{};
        ++s;
    };
    handle = host->StartRoutine(selfStop(handle, steps));
    world.StepFrames(3, kFrame);
    EXPECT_EQ(steps, 1);
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
    std::vector<std::string> events;
    class Late : public Component {
    public:
        std::vector<std::string>* events = nullptr;
        void LateUpdate() override { events->push_back("late " + std::to_string(Time::frameCount())); }
    };
    obj->AddComponent<Late>()->events = &events;
    auto endOfFrame = [](std::vector<std::string>& ev) -> Routine {
        co_await NextFrame{};
        ev.push_back("update-phase " + std::to_string(Time::frameCount()));
        // Reached in the update phase of frame 1, so it resumes in that same frame, after "late
        // 1".
        co_await WaitForEndOfFrame{};
        ev.push_back("end " + std::to_string(Time::frameCount()));
        // Awaited when frame 1 is already at its end, so it must wait for the end of frame 2
        // instead of resuming at once.
        co_await EndOfFrame{};
        ev.push_back("end " + std::to_string(Time::frameCount()));
    };
    host->StartRoutine(endOfFrame(events));
    world.StepFrames(3, kFrame);
    // Started between frames: the next frame is frame 1.
    EXPECT_EQ(events, (std::vector<std::string>{"update-phase 1", "late 1", "end 1", "late 2", "end 2", "late 3"}));
}

TEST_F(RoutineTest, AwaitingAnotherRoutineRunsItToItsEndFirst) {
    std::vector<int64_t> frames;
    auto outer = [](std::vector<int64_t>& f) -> Routine {
        co_await WaitThenMark(0.1f, f);
        co_await WaitThenMark(0.1f, f);
        // The minus sign tells the outer routine's entry from the inner ones. Each wait of 0.1 s
        // takes 6 frames, so the inner marks fall on 6 and 12, and the outer goes on within frame
        // 12.
        f.push_back(-Time::frameCount());
    };
    host->StartRoutine(outer(frames));
    world.StepFrames(20, kFrame);
    EXPECT_EQ(frames, (std::vector<int64_t>{6, 12, -12}));
}

TEST_F(RoutineTest, DestroyingANestedRoutineWhileSuspendedFreesBothFrames) {
    bool outerFreed = false, innerFreed = false;
    auto inner = [](bool& f) -> Routine {
        FrameProbe probe{&f};
        co_await WaitForSeconds{10};
    };
    auto outer = [&inner](bool& of, bool& inf) -> Routine {
        FrameProbe probe{&of};
        // The inner Routine is a temporary of this expression, so it is held in the outer frame
        // for as long as the wait lasts.
        co_await inner(inf);
    };
    host->StartRoutine(outer(outerFreed, innerFreed));
    world.Step(kFrame);
    // No step follows, so both frames must be freed within Destroy itself.
    SceneObject::Destroy(obj);
    EXPECT_TRUE(outerFreed);
    EXPECT_TRUE(innerFreed);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefusedWithAnError) {
    Log::Capture capture;
    obj->SetActive(false);
    int ticks = 0;
    bool freed = false;
    RoutineHandle h = host->StartRoutine(Ticker(ticks, freed));
    EXPECT_FALSE(h.IsRunning());
    // The body did not even run to its first wait, which on an active object would have given one
    // tick.
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "inactive"));
}

TEST_F(RoutineTest, ExceptionInARoutineIsLoggedAndEndsOnlyThatRoutine) {
    Log::Capture capture;
    auto thrower = []() -> Routine {
        // Puts the throw into the frame loop. StepFrames has to return normally, and the second
        // frame shows that the loop carries on.
        co_await NextFrame{};
        throw std::runtime_error("boom");
    };
    RoutineHandle h = host->StartRoutine(thrower());
    world.StepFrames(2, kFrame);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "boom"));
}
