#include "TweenFixture.h"

#include <cstdlib>
#include <new>
#include <vector>

// Counts every allocation of this test program while `g_counting` is on.
namespace {
bool g_counting = false;
long g_allocations = 0;
}  // namespace

// Kept out of line: inlined into other code of a unity batch, GCC pairs this free with the
// built-in new and warns of a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace eng::test {
namespace {

using Allocation = TweenScene;

// Every kind of tween at once, endless so that all of them keep running.
void StartAMix(std::vector<SceneObject*>& objects, std::vector<float>& values) {
    const std::vector<Vec3> hop = {{1, 2, 0}, {2, 0, 0}, {3, 1, 1}};
    for (size_t i = 0; i < objects.size(); ++i) {
        Transform& t = objects[i]->transform();
        float* v = &values[i];
        const LoopType loop = i % 2 ? LoopType::Yoyo : LoopType::Restart;
        Tween::Move(t, {1, 2, 3}, 0.7f).SetLoops(-1, loop);
        Tween::LocalRotate(t, {0, 0, -1080}, 1.3f, RotateMode::FastBeyond360).SetLoops(-1, loop);
        Tween::Rotate(t, {0, 90, 0}, 0.9f).SetLoops(-1, loop).SetEase(Ease::OutBack);
        Tween::LocalPath(t, hop, 0.5f).SetLoops(-1, loop);
        Tween::To<float>([v] { return *v; }, [v](float x) { *v = x; }, 0.2f, 0.3f).SetLoops(-1, LoopType::Yoyo);
        Tween::Sequence()
            .Append(Tween::Scale(t, 0.7f, 0.5f))
            .Join(Tween::MoveY(t, 4.0f, 0.25f))
            .AppendCallback([v] { *v += 1.0f; })
            .AppendInterval(0.1f)
            .SetLoops(-1, loop);
    }
}

TEST_F(Allocation, ASteadyFrameOfRunningTweensDoesNotAllocate) {
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 50; ++i) objects.push_back(Make("item"));
    std::vector<float> values(objects.size(), 1.0f);
    StartAMix(objects, values);
    tweens->Step(1.0f / 60.0f);  // start values read, paths measured

    g_allocations = 0;
    g_counting = true;
    for (int frame = 0; frame < 240; ++frame) tweens->Step(1.0f / 60.0f);
    g_counting = false;
    EXPECT_EQ(g_allocations, 0);
    EXPECT_EQ(tweens->ActiveCount(), 300);
}

TEST_F(Allocation, KilledTweensGiveTheirRecordsBackToThePool) {
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 20; ++i) objects.push_back(Make("item"));
    std::vector<float> values(objects.size(), 1.0f);
    StartAMix(objects, values);
    tweens->Step(0.1f);
    const int capacity = tweens->PoolCapacity();
    for (int round = 0; round < 5; ++round) {
        Tween::KillAll();
        tweens->Step(0.1f);
        StartAMix(objects, values);
        tweens->Step(0.1f);
    }
    EXPECT_EQ(tweens->PoolCapacity(), capacity);
}

}  // namespace
}  // namespace eng::test
