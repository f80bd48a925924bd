// Cost of the engine core's frame loop.
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

#include <benchmark/benchmark.h>

namespace {

// Has every hook, does nothing: what the loop itself costs per component.
class Idle : public eng::Component {
public:
    void Update() override {}
    void LateUpdate() override {}
};

eng::Routine Waits() {
    for (;;) co_await eng::WaitForSeconds{0.25f};
}

void BM_CoreFrameWithIdleComponents(benchmark::State& state) {
    eng::World world;
    const int count = static_cast<int>(state.range(0));
    // Ten components per object under a few parents, like a board of items.
    for (int i = 0; i < count / 10; ++i) {
        eng::SceneObject* parent = eng::SceneObject::Create("p");
        for (int c = 0; c < 10; ++c) parent->AddComponent<Idle>();
    }
    world.StepFrames(2, 1.0f / 60.0f);  // past Start
    for (auto _ : state) world.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CoreFrameWithIdleComponents)->Arg(1000);

void BM_CoreFrameWithWaitingRoutines(benchmark::State& state) {
    eng::World world;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) eng::SceneObject::Create("r")->AddComponent<Idle>()->StartRoutine(Waits());
    world.StepFrames(2, 1.0f / 60.0f);
    for (auto _ : state) world.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CoreFrameWithWaitingRoutines)->Arg(1000);

}  // namespace
