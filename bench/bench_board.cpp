// The heap in the real game (headless Session, null renderer, silent audio, 1/60 s frames), the
// same workloads `heaptrio --bench` runs: one frame of logic plus physics for 30, 90, 300 and 600
// items while the heap settles (the first 3 s after the build) and once it is formed (after 30 s
// of game time); the board build and the whole level start; the level table settled in turn.
// Times are the frame's wall clock; counters: `step` physics milliseconds of thread CPU per
// 0.02 s step, `awake` bodies, `lost` items outside the box or out of view, `allocs` heap
// allocations of the main thread per frame. Levels past the shipped templates use copies of them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "app/BenchGame.h"
#include "app/BenchProbe.h"
#include "bench/BenchCommon.h"
#include "game/board/AssetsDataRandomRewards.h"
#include "game/board/InitialObjectItem.h"
#include "game/board/InitialObjectManager.h"
#include "hub/EventManager.h"
#include "game/data/ValueData.h"
#include "game/flow/GameMain.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

using app::BenchGame;

constexpr int kSettleFrames = 180;        // 3 s
constexpr float kFormedSeconds = 30.0f;

// Physics CPU time per step and steps since the marks were taken.
struct StepMeter {
    explicit StepMeter(BenchGame& g) : game(&g), cpu(g.physics().stepCpuSeconds()), time(g.world().fixedTime()) {}
    double MillisecondsPerStep() const {
        const double steps = (game->world().fixedTime() - time) / eng::World::kFixedDeltaTime;
        return steps > 0.5 ? (game->physics().stepCpuSeconds() - cpu) * 1000.0 / steps : 0.0;
    }
    BenchGame* game;
    double cpu;
    double time;
};

void BM_FrameSettling(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    BenchGame* game = bench::Game(state);
    if (!game) return;
    game->StartLevel(items);
    int frames = 0;
    double stepMs = 0;
    int windows = 0;
    StepMeter meter(*game);
    for (auto _ : state) {
        game->Frame();
        // Keep it settling: build again every 3 s, outside the timing.
        if (++frames == kSettleFrames) {
            state.PauseTiming();
            stepMs += meter.MillisecondsPerStep();
            ++windows;
            game->StartLevel(items);
            meter = StepMeter(*game);
            frames = 0;
            state.ResumeTiming();
        }
    }
    state.counters["step"] = windows > 0 ? stepMs / windows : meter.MillisecondsPerStep();
    state.counters["items"] = game->itemsOnBoard();
}
BENCHMARK(BM_FrameSettling)->Arg(30)->Arg(90)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond)->Apply(bench::Spread);

// A formed heap: the level is built and run for 30 s once per size; repetitions go on stepping it.
void BM_FrameFormed(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    BenchGame* game = bench::FormedGame(state, items, kFormedSeconds);
    if (!game) return;
    StepMeter meter(*game);
    const uint64_t allocations = app::ThreadAllocations();
    for (auto _ : state) game->Frame();
    state.counters["step"] = meter.MillisecondsPerStep();
    state.counters["allocs"] =
        static_cast<double>(app::ThreadAllocations() - allocations) / static_cast<double>(state.iterations());
    state.counters["awake"] = game->awakeBodies();
    state.counters["lost"] = game->itemsLost();
}
BENCHMARK(BM_FrameFormed)->Arg(30)->Arg(90)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond)->Apply(bench::Spread);

// The board's share of a level start: old items cleared, new ones made with bodies, placed, pushed.
void BM_BoardBuild(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    BenchGame* game = bench::Game(state);
    if (!game) return;
    for (auto _ : state) {
        game->BuildBoard(items);
        state.PauseTiming();
        game->Frame();  // the old items are freed at the end of a frame
        state.ResumeTiming();
    }
    state.counters["items"] = game->itemsOnBoard();
}
BENCHMARK(BM_BoardBuild)->Arg(30)->Arg(90)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond)->Apply(bench::Spread);

// All a retry does: the board, the level screen, the background picture, the sound.
void BM_LevelStart(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    BenchGame* game = bench::Game(state);
    if (!game) return;
    for (auto _ : state) {
        game->StartLevel(items);
        state.PauseTiming();
        game->Frame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LevelStart)->Arg(90)->Arg(600)->Unit(benchmark::kMillisecond)->Apply(bench::Spread);

// Levels 1 to 60 of the shipped table in turn, 3 s of game time each: every item must end inside
// the box and in the camera's view. Counters: the worst share of items still moving (per cent),
// the items found outside or unseen (must be 0) and the deepest overlap seen (units).
void BM_SettleEveryLevel(benchmark::State& state) {
    for (auto _ : state) {
        BenchGame* game = bench::Game(state);
        if (!game) return;
        using namespace GameMain::Runtime;
        game->game().TableLevel = AssetsDataRandomRewards::Load();
        game->board().assetsDataRandomRewards = game->game().TableLevel;
        int lost = 0, worst = 0;
        float overlap = 0;
        for (int level = 1; level <= 60; ++level) {
            ValueData::SetCurrentSelectedLevel(level);
            EventManager::Instance()->ResetLevelData.Raise();
            game->game().StarGame();
            game->Frames(kSettleFrames);
            int moving = 0;
            for (const auto& r : game->board().ResidueItem)
                if (r && !r->body()->IsSettled(0.3f, 1.5f)) ++moving;
            lost += game->itemsLost();
            overlap = std::max(overlap, game->deepestOverlap());
            worst = std::max(worst, moving * 100 / std::max(game->itemsOnBoard(), 1));
        }
        state.counters["lost"] = lost;
        state.counters["worstMovingPercent"] = worst;
        state.counters["overlap"] = overlap;
        bench::Close();  // the table was replaced: the next case starts from a fresh game
        if (lost > 0) state.SkipWithError("items escaped the box or rest outside the view");
    }
}
BENCHMARK(BM_SettleEveryLevel)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
