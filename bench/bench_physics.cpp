// The physics step of a real level: the items of the shipped templates (their hulls, masses,
// drag and CCD) built as a retry builds them and dropped into the game's walled box, in the real
// game (headless Session, null renderer). Each iteration is one physics step; its time is the
// stepping thread's CPU time (manual time), so what the game's logic and a loaded machine add is
// not counted.
// "Settling" steps the first 3 s after the build (the drop, the landing, the heap settling), a
// new build every 3 s; "Formed" a heap 30 s old.
// Counters: awake bodies, pairs (broadphase) and contacts after the last step, items outside
// the walled box, the deepest overlap between two items in units.
#include <benchmark/benchmark.h>

#include "app/BenchGame.h"
#include "bench/BenchCommon.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using app::BenchGame;

constexpr int kSettleSteps = 150;  // 3 s of 0.02 s steps
constexpr float kHeapFormedSeconds = 30.0f;

// Steps the game by frames until one more physics step has run; returns that step's CPU seconds.
double OneStep(BenchGame& game) {
    eng::PhysicsWorld& physics = game.physics();
    const double cpu = physics.stepCpuSeconds(), time = game.world().fixedTime();
    while (game.world().fixedTime() == time) game.Frame();
    return physics.stepCpuSeconds() - cpu;
}

void CountHeap(benchmark::State& state, BenchGame& game) {
    state.counters["awake"] = game.awakeBodies();
    state.counters["pairs"] = game.physics().pairCount();
    state.counters["contacts"] = game.physics().contactCount();
    state.counters["outside"] = game.itemsOutsideBox();
    state.counters["overlap"] = game.deepestOverlap();
}

void PhysicsStepSettling(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    BenchGame* game = bench::Game(state);
    if (!game) return;
    int steps = kSettleSteps;
    for (auto _ : state) {
        if (steps == kSettleSteps) {
            game->StartLevel(items);
            steps = 0;
        }
        state.SetIterationTime(OneStep(*game));
        ++steps;
    }
    CountHeap(state, *game);
}
BENCHMARK(PhysicsStepSettling)
    ->Arg(30)->Arg(90)->Arg(300)->Arg(600)
    ->UseManualTime()->Iterations(kSettleSteps)->Unit(benchmark::kMillisecond)->Apply(bench::Spread);

void PhysicsStepFormed(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    BenchGame* game = bench::FormedGame(state, items, kHeapFormedSeconds);
    if (!game) return;
    for (auto _ : state) state.SetIterationTime(OneStep(*game));
    CountHeap(state, *game);
}
BENCHMARK(PhysicsStepFormed)
    ->Arg(30)->Arg(90)->Arg(300)->Arg(600)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(bench::Spread);

}  // namespace
