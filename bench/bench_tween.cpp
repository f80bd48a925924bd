// The cost of the tween step: one frame of N running tweens of the kinds the game uses (moves,
// beyond-360 turns, paths, value fades, short sequences), and the cost of making and killing
// one item's pick animation (three sequences), which the tray does on every pick.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/systems/StandardSystems.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

namespace {

using namespace eng;

void StartMix(Transform& t, float* value, int i) {
    static const std::vector<Vec3> kHop = {{1, 2, 0}, {2, 0, 0}};
    switch (i % 5) {
        case 0: Tween::Move(t, {1, 2, 3}, 0.7f).SetLoops(-1, LoopType::Yoyo); break;
        case 1:
            Tween::LocalRotate(t, {0, 0, -1080}, 5.0f, RotateMode::FastBeyond360).SetLoops(-1).SetEase(Ease::OutQuint);
            break;
        case 2: Tween::LocalPath(t, kHop, 0.5f).SetLoops(-1); break;
        case 3:
            Tween::To<float>([value] { return *value; }, [value](float v) { *value = v; }, 0.2f, 0.3f)
                .SetLoops(-1, LoopType::Yoyo);
            break;
        default:
            Tween::Sequence()
                .Append(Tween::Scale(t, 0.7f, 0.5f))
                .Join(Tween::MoveY(t, 4.0f, 0.25f))
                .AppendCallback([value] { *value += 1.0f; })
                .SetLoops(-1, LoopType::Yoyo);
    }
}

// Argument: number of running tweens. Time per frame.
void TweenStepFrame(benchmark::State& state) {
    World world;
    TweenSystem* tweens = AddStandardSystems(world, kTweenSystem).tweens;
    const int n = static_cast<int>(state.range(0));
    std::vector<float> values(static_cast<size_t>(n), 1.0f);
    for (int i = 0; i < n; ++i) {
        SceneObject* o = SceneObject::Create("item");
        StartMix(o->transform(), &values[static_cast<size_t>(i)], i);
    }
    tweens->Step(1.0f / 60.0f);
    for (auto _ : state) tweens->Step(1.0f / 60.0f);
    state.counters["tweens"] = static_cast<double>(tweens->ActiveCount());
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(TweenStepFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One pick: scale, move and rotate sequences made (old ones killed first) and stepped a frame.
void TweenPickAnimation(benchmark::State& state) {
    World world;
    TweenSystem* tweens = AddStandardSystems(world, kTweenSystem).tweens;
    SceneObject* item = SceneObject::Create("item");
    Transform& t = item->transform();
    TweenHandle seqMove, seqScale, seqRotate;
    int ended = 0;
    for (auto _ : state) {
        seqScale.Kill();
        seqScale = Tween::Sequence().Append(Tween::Scale(t, 0.7f, 0.5f).SetEase(Ease::Linear));
        seqMove.Kill();
        seqMove = Tween::Sequence().Append(Tween::Move(t, {1, 2, 3}, 0.3f).SetEase(Ease::Linear));
        seqRotate.Kill();
        seqRotate = Tween::Sequence()
                        .Append(Tween::LocalRotate(t, {0, 0, 0}, 0.5f, RotateMode::FastBeyond360))
                        .AppendCallback([&ended] { ++ended; });
        tweens->Step(1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(ended);
}
BENCHMARK(TweenPickAnimation)->Unit(benchmark::kMicrosecond);

}  // namespace
