// The frame loop: phase order, fixed steps, clocks and determinism.
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace eng;

namespace {

constexpr float kWorldFrame = 1.0f / 60.0f;

// Writes each phase as it comes into one list, which Logs also appends to, so the order between
// system hooks and component updates can be checked.
class PhaseLog : public WorldSystem {
public:
    std::vector<std::string> events;
    int fixedSteps = 0;
    void BeginFrame() override { events.push_back("BeginFrame"); }
    void FixedStep(float dt) override {
        ++fixedSteps;
        // The fixed step is 0.02 s whatever the length of the frame.
        EXPECT_FLOAT_EQ(dt, 0.02f);
        EXPECT_FLOAT_EQ(Time::deltaTime(), 0.02f) << "fixed steps read the fixed delta";
        events.push_back("FixedStep");
    }
    void AfterUpdate() override { events.push_back("AfterUpdate"); }
    void AfterLateUpdate() override { events.push_back("AfterLateUpdate"); }
    void Render() override { events.push_back("Render"); }
};

class Logs : public Component {
public:
    // Has to be set before the first step, since both updates use it without a check.
    PhaseLog* log = nullptr;
    void Update() override { log->events.push_back("Update"); }
    void LateUpdate() override { log->events.push_back("LateUpdate"); }
};

}  // namespace

TEST(World, PhasesRunInTheDocumentedOrder) {
    World world;
    auto* log = world.AddSystem<PhaseLog>();
    SceneObject::Create("o")->AddComponent<Logs>()->log = log;
    // A frame exactly as long as one fixed step, so each phase appears once.
    world.Step(0.02f);
    EXPECT_EQ(log->events, (std::vector<std::string>{"BeginFrame", "FixedStep", "Update", "AfterUpdate", "LateUpdate",
                                                     "AfterLateUpdate", "Render"}));
}

TEST(World, AFrameOfOneSixtiethRunsZeroOrOneFixedStepAndFiveInSixFrames) {
    World world;
    auto* log = world.AddSystem<PhaseLog>();
    std::vector<int> perFrame;
    for (int i = 0; i < 60; ++i) {
        int before = log->fixedSteps;
        world.Step(kWorldFrame);
        perFrame.push_back(log->fixedSteps - before);
        EXPECT_LE(perFrame.back(), 1);
    }
    EXPECT_EQ(log->fixedSteps, 50);
    // The first frame brings 0.0167 s, short of 0.02. The second reaches 0.0333, runs one step and
    // keeps 0.0133. The rest shrinks by 0.0033 a frame until the sixth uses it up, and then the
    // pattern repeats.
    EXPECT_EQ(std::vector<int>(perFrame.begin(), perFrame.begin() + 6), (std::vector<int>{0, 1, 1, 1, 1, 1}));
}

TEST(World, LongFramesAreClampedAndTimeScaleSlowsFixedSteps) {
    World world;
    auto* log = world.AddSystem<PhaseLog>();
    world.Step(5.0f);  // a stall
    EXPECT_NEAR(world.unscaledDeltaTime(), 1.0f / 3.0f, 1e-6);
    // The stall counts as 1/3 s, which holds 16 whole steps of 0.02 s, with the remainder too
    // short for another.
    EXPECT_EQ(log->fixedSteps, 16);
    // A negative frame time counts as zero, but the frame itself is still counted.
    world.Step(-1.0f);
    EXPECT_EQ(world.deltaTime(), 0.0f);
    world.SetTimeScale(0);
    world.StepFrames(10, 0.1f);
    EXPECT_EQ(log->fixedSteps, 16);
    // One stalled frame, one negative and ten at time scale 0: frames count even while scaled time
    // stands still.
    EXPECT_EQ(world.frameCount(), 12);
}

namespace {

// A toy simulation that draws from Random every frame.
class Wanderer : public Component {
public:
    void Update() override {
        // Braces evaluate their elements from left to right, so x is drawn before z on every
        // compiler. The arguments of an ordinary call would not give that order.
        Vec3 step{Random::Range(-1.0f, 1.0f), 0, Random::Range(-1.0f, 1.0f)};
        transform().SetPosition(transform().position() + step * Time::deltaTime());
        // The upper bound is excluded, so this holds for one value in 100. A spawned object draws
        // numbers too, so a single difference spreads through the rest of the run.
        if (Random::Range(0, 100) == 0) SceneObject::Create("spawn")->AddComponent<Wanderer>();
    }
};

// Random is shared by all worlds, so it is seeded anew before each run. Positions are listed in
// root order, so two results are equal only if the number and order of the objects match too.
std::vector<float> Simulate(uint32_t seed) {
    Random::InitState(seed);
    World world;
    for (int i = 0; i < 20; ++i) SceneObject::Create("w")->AddComponent<Wanderer>();
    world.StepFrames(300, kWorldFrame);
    std::vector<float> out;
    for (const auto& root : world.roots()) {
        Vec3 p = root->transform().position();
        out.push_back(p.x);
        out.push_back(p.z);
    }
    return out;
}

}  // namespace

TEST(World, TwoWorldsSteppedWithTheSameSeedEndInTheSameState) {
    std::vector<float> a = Simulate(7), b = Simulate(7), c = Simulate(8);
    // The 20 starting objects give 40 numbers, two each, so anything above that comes from spawns.
    EXPECT_GT(a.size(), 40u) << "some spawns happened";
    EXPECT_EQ(a, b);
    // Guards against a simulation that ignores its seed, which would pass the check above.
    EXPECT_NE(a, c);
}

TEST(Random, RangesStayInsideTheirBounds) {
    Random::InitState(1);
    for (int i = 0; i < 2000; ++i) {
        int n = Random::Range(3, 7);
        EXPECT_GE(n, 3);
        // The int range leaves out its upper bound, while the float range may return it.
        EXPECT_LT(n, 7);
        float f = Random::Range(-2.0f, 2.0f);
        EXPECT_GE(f, -2.0f);
        EXPECT_LE(f, 2.0f);
    }
    // An empty or reversed range gives back the first bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
}

TEST(World, CreatingAWorldMakesItActiveUntilItDies) {
    World outer;
    {
        World inner;
        EXPECT_EQ(World::Active(), &inner);
        SceneObject* o = SceneObject::Create("o");
        // Create takes no world argument: the object goes to the world that is active at the time.
        EXPECT_EQ(o->world(), &inner);
    }
    EXPECT_EQ(World::Active(), &outer);
}
