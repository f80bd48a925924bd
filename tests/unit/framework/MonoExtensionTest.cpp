#include "framework/MonoExtension.h"

#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

namespace Qel {
namespace {

constexpr float kFrame = 0.1f;

TEST(MonoExtensionDelay, AZeroDelayRunsOnTheNextFrameNeverInsideTheCall) {
    eng::World world;
    int runs = 0;
    MonoExtension::Instance()->Delay(0.0f, [&] { ++runs; });
    EXPECT_EQ(runs, 0);
    world.Step(kFrame);
    EXPECT_EQ(runs, 1);
    world.StepFrames(3, kFrame);
    EXPECT_EQ(runs, 1);
}

TEST(MonoExtensionDelay, RunsOnceAfterItsSecondsOfScaledGameTime) {
    eng::World world;
    struct Case {
        float delay;
        float timeScale;
        int framesBefore;  // frames of 0.1 s stepped without the action
    };
    for (const Case c : {Case{0.25f, 1.0f, 2}, Case{0.3f, 1.0f, 2}, Case{1.0f, 0.5f, 19}}) {
        world.SetTimeScale(c.timeScale);
        int runs = 0;
        MonoExtension::Instance()->Delay(c.delay, [&] { ++runs; });
        world.StepFrames(c.framesBefore, kFrame);
        EXPECT_EQ(runs, 0) << c.delay << " s at scale " << c.timeScale;
        world.StepFrames(2, kFrame);
        EXPECT_EQ(runs, 1) << c.delay << " s at scale " << c.timeScale;
        world.StepFrames(5, kFrame);
        EXPECT_EQ(runs, 1);
    }
}

TEST(MonoExtensionDelay, WithoutAnActionOnlyWaits) {
    eng::World world;
    eng::Log::Capture log;
    MonoExtension::Instance()->Delay(0.0f, nullptr);
    MonoExtension::Instance()->Delay(0.2f, {});
    world.StepFrames(5, kFrame);
    // An empty action called anyway would throw inside the routine, which logs it.
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

// A caller that schedules its own follow-up and then goes away.
class Caller : public eng::Component {
public:
    bool* done = nullptr;
    void Schedule() {
        MonoExtension::Instance()->Delay(0.2f, [flag = done] { *flag = true; });
    }
};

TEST(MonoExtensionDelay, RunsEvenWhenTheCallerWasDisabledOrDestroyed) {
    eng::World world;
    bool disabledDone = false, destroyedDone = false;
    eng::SceneObject* disabled = eng::SceneObject::Create("Disabled");
    Caller* first = disabled->AddComponent<Caller>();
    first->done = &disabledDone;
    first->Schedule();
    disabled->SetActive(false);

    eng::SceneObject* destroyed = eng::SceneObject::Create("Destroyed");
    Caller* second = destroyed->AddComponent<Caller>();
    second->done = &destroyedDone;
    second->Schedule();
    eng::SceneObject::Destroy(destroyed);

    world.StepFrames(4, kFrame);
    EXPECT_TRUE(disabledDone);
    EXPECT_TRUE(destroyedDone);
}

}  // namespace
}  // namespace Qel
