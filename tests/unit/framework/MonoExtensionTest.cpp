/*
 * Checks actions delayed by seconds and layout work spread over the following frames. Each test
 * makes a World, starts the work through MonoExtension::Instance() and then steps the world by
 * hand in frames of 0.1 s, so a result can be tied to a frame. The delay tests count runs of the
 * action, while the layout tests read local positions to see when a rebuild or a move took place.
 */
#include "framework/MonoExtension.h"

#include <gtest/gtest.h>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

namespace Qel {
namespace {

constexpr float kFrame = 0.1f;

TEST(MonoExtensionDelay, AZeroDelayRunsOnTheNextFrameNeverInsideTheCall) {
    eng::World world;
    EXPECT_NE(eng::ComponentRegistry::Find("MonoExtension"), nullptr);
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
    // A delay of 0.25 s is still open after two frames (0.2 s) and over after the third. At half
    // speed a frame adds only 0.05 s, so 19 frames give 0.95 s and the twentieth reaches 1 s.
    for (const Case c : {Case{0.25f, 1.0f, 2}, Case{0.3f, 1.0f, 2}, Case{1.0f, 0.5f, 19}}) {
        world.SetTimeScale(c.timeScale);
        int runs = 0;
        MonoExtension::Instance()->Delay(c.delay, [&] { ++runs; });
        world.StepFrames(c.framesBefore, kFrame);
        EXPECT_EQ(runs, 0) << c.delay << " s at scale " << c.timeScale;
        // Two frames rather than one leave room for rounding: sums of 0.1f may fall just short of
        // 0.3 or 1.0 on the frame where they should meet it.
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
        // Copies the pointer instead of capturing this, because the Caller may be destroyed before
        // the action runs.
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
    // The wait was started on MonoExtension's instance and not on the Caller, so neither
    // SetActive(false) nor Destroy ends it. Four frames cover the 0.2 s.
    eng::SceneObject::Destroy(destroyed);

    world.StepFrames(4, kFrame);
    EXPECT_TRUE(disabledDone);
    EXPECT_TRUE(destroyedDone);
}

}  // namespace
}  // namespace Qel

namespace Qel {
namespace {

// A null parent makes a root rect. The pivot stays at its centred default, which is why a panel
// 200 wide has its right edge at x = 100.
eng::RectTransform* MakeRect(const char* name, eng::Transform* parent, eng::Vec2 size) {
    eng::SceneObject* object = eng::SceneObject::Create(name, parent);
    auto* rect = object->AddComponent<eng::RectTransform>();
    rect->SetSizeDelta(size);
    return rect;
}

TEST(MonoExtensionLayout, RefreshLayoutRebuildsAtTheEndOfEachOfTheNextThreeFrames) {
    eng::World world;
    eng::RectTransform* panel = MakeRect("Panel", nullptr, {200, 200});
    eng::RectTransform* corner = MakeRect("Corner", &panel->transform(), {10, 10});
    // Both anchors at (1, 1) tie the child to the panel's top-right corner, so a rebuild puts it
    // at x = width / 2.
    corner->SetAnchorMin({1, 1});
    corner->SetAnchorMax({1, 1});
    eng::LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
    ASSERT_FLOAT_EQ(corner->transform().localPosition().x, 100);

    // A resized panel puts its top-right child back in the corner only when rebuilt.
    MonoExtension::Instance()->RefreshLayout(panel);
    float width = 200;
    auto resize = [&] { panel->SetSizeDelta({width += 100, 200}); };
    resize();
    EXPECT_FLOAT_EQ(corner->transform().localPosition().x, 100);
    for (int frame = 1; frame <= 4; ++frame) {
        world.Step(kFrame);
        // Each frame rebuilds for the width set before it: 300, 400 and 500 give 150, 200 and 250.
        // The fourth frame has width 600 but no rebuild, so the corner stays at (600 - 100) / 2 =
        // 250.
        const float expected = frame <= 3 ? width / 2 : (width - 100) / 2;
        EXPECT_FLOAT_EQ(corner->transform().localPosition().x, expected) << "frame " << frame;
        resize();
    }
}

TEST(MonoExtensionLayout, RefreshLayoutOfARectDestroyedMeanwhileStops) {
    eng::World world;
    eng::RectTransform* panel = MakeRect("Panel", nullptr, {200, 200});
    MonoExtension::Instance()->RefreshLayout(panel);
    eng::SceneObject::Destroy(panel->gameObject());
    eng::Log::Capture log;
    // Covers all three refresh frames; touching the destroyed rect in one of them would show as a
    // logged error.
    world.StepFrames(4, kFrame);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

TEST(MonoExtensionLayout, SetMiddleAnchorCentresThePairAfterTwoFrames) {
    eng::World world;
    eng::RectTransform* parent = MakeRect("Row", nullptr, {600, 100});
    eng::RectTransform* left = MakeRect("Left", &parent->transform(), {100, 50});
    eng::RectTransform* right = MakeRect("Right", &parent->transform(), {300, 50});
    left->transform().SetLocalPosition({5, 7, 3});
    right->transform().SetLocalPosition({9, -3, 1});

    // The pair is 100 + 20 + 300 = 420 wide and so starts at -210. The left centre is -210 + 50 =
    // -160 and the right one 210 - 150 = 60. Each y is kept and z becomes 0.
    MonoExtension::Instance()->SetMiddleAnchor(left, right, 20);
    world.Step(kFrame);
    EXPECT_EQ(left->transform().localPosition(), eng::Vec3(5, 7, 3));
    world.Step(kFrame);
    // With centred pivots the left spans -210..-110 and the right -90..210: 20 apart, the pair
    // centred on the parent's origin.
    EXPECT_EQ(left->transform().localPosition(), eng::Vec3(-160, 7, 0));
    EXPECT_EQ(right->transform().localPosition(), eng::Vec3(60, -3, 0));
}

}  // namespace
}  // namespace Qel
