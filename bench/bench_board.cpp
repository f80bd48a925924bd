// The heap's cost: one frame of physics and board (picking, the lifted item's follow, the items'
// updates) for 30, 90, 300 and 600 items in the main scene, falling (the first two seconds after
// the build) and settled (after five seconds); and the level build (templates chosen, items made
// with their hulls and bodies, placed and pushed). Headless, null renderer, 1/60 s frames.
// Levels past 240 items need more templates than the models give: copies of the templates stand in.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "game/board/InitialObjectItem.h"
#include "game/board/InitialObjectManager.h"
#include "game/core/EventManager.h"
#include "game/data/QelData.h"
#include "game/data/ValueData.h"
#include "game/flow/GameMain.h"
#include "game/flow/GameScene.h"
#include "framework/UIManager.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/EventSystem.h"

namespace {

using namespace GameMain::Runtime;
using Game = ::GameMain::Runtime::GameMain;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kBenchLevel = 1;

struct Scene {
    std::unique_ptr<eng::PrefStore> store = eng::PrefStore::OpenInMemory();
    std::unique_ptr<eng::World> world;
    Game* game = nullptr;
    InitialObjectManager* board = nullptr;
    eng::SceneObject* spare = nullptr;  // inactive holder of the extra templates

    // A scene whose level kBenchLevel has `items` items (a multiple of 3).
    explicit Scene(int items) {
        eng::Log::SetConsole(false);
        eng::Prefs::Install(store.get());
        eng::Resources::ClearRoots();
        eng::Resources::AddRoot(HEAP_RESOURCE_DIR);
        eng::Random::InitState(1);
        Qel::QelData::SetNewHandStr("[]");
        world = std::make_unique<eng::World>();
        world->AddSystem<eng::InputSystem>();
        world->AddSystem<eng::TweenSystem>();
        world->AddSystem<eng::EventSystem>();
        world->AddSystem<eng::PhysicsWorld>();
        world->AddSystem<eng::RenderSystem>(std::make_unique<eng::NullRenderDevice>());
        std::string error;
        if (!LoadMainScene(*world, error)) return;
        game = Game::Instance();
        board = game->GenerateObject.Get();
        spare = eng::SceneObject::Create("Spare templates");
        spare->SetActive(false);
        // Every kind gets as many templates as the row needs, copies of its own when short.
        const int triples = items / 3;
        const int kinds = static_cast<int>(game->TableLevel->ModelTemplate.size());
        LevelItem row;
        row.level = kBenchLevel;
        row.levelTime = 600;
        for (int k = 0; k < kinds; ++k) {
            ModelItemTemplate& t = game->TableLevel->ModelTemplate[static_cast<size_t>(k)];
            const int want = triples / kinds + (k < triples % kinds ? 1 : 0);
            for (int copy = 0; static_cast<int>(t.GOs.size()) < want; ++copy) {
                eng::SceneObject* extra = eng::Instantiate(*t.GOs[static_cast<size_t>(copy)].asset, &spare->transform());
                extra->SetName(extra->name() + std::to_string(copy));
                t.GOs.push_back({t.GOs[0].path, extra});
            }
            if (want > 0) row.Models.push_back({t.modelType, want});
        }
        game->TableLevel->levelItems[kBenchLevel] = row;
        board->assetsDataRandomRewards = game->TableLevel;
        ValueData::SetCurrentSelectedLevel(kBenchLevel);
    }
    ~Scene() {
        world.reset();
        Qel::UIManager::Shutdown();
        eng::Prefs::Install(nullptr);
    }
    void Rebuild() {
        EventManager::Instance()->ResetLevelData.Raise();
        game->StarGame();
    }
};

void Frame(benchmark::State& state, float startAfter) {
    Scene scene(static_cast<int>(state.range(0)));
    if (!scene.board) {
        state.SkipWithError("the main scene did not load");
        return;
    }
    scene.game->StarGame();
    scene.world->StepFrames(static_cast<int>(startAfter / kFrame), kFrame);
    int frames = 0;
    for (auto _ : state) {
        scene.world->Step(kFrame);
        // Keep the falling case falling: rebuild every two seconds, outside the timing.
        if (startAfter == 0.0f && ++frames == 120) {
            state.PauseTiming();
            scene.Rebuild();
            scene.world->FlushDestroyed();
            frames = 0;
            state.ResumeTiming();
        }
    }
    state.counters["items"] = static_cast<double>(scene.board->AllObjectItems.size());
    state.counters["awake"] = eng::PhysicsWorld::Current()->awakeBodyCount();
}

void BM_BoardFrameFalling(benchmark::State& state) { Frame(state, 0.0f); }
void BM_BoardFrameSettled(benchmark::State& state) { Frame(state, 5.0f); }

void BM_LevelBuild(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    if (!scene.board) {
        state.SkipWithError("the main scene did not load");
        return;
    }
    for (auto _ : state) {
        scene.Rebuild();
        state.PauseTiming();
        scene.world->FlushDestroyed();
        state.ResumeTiming();
    }
    state.counters["items"] = static_cast<double>(scene.board->AllObjectItems.size());
}

}  // namespace

BENCHMARK(BM_BoardFrameFalling)->Arg(30)->Arg(90)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoardFrameSettled)->Arg(30)->Arg(90)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelBuild)->Arg(30)->Arg(90)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond);

namespace {

// Levels 1 to 60 of the shipped table in turn, 3 s of game time each: every item must end inside
// the box and in the camera's view. Counters: the worst share of items still moving (per cent),
// and the items found outside (must be 0). One iteration is the whole table.
void BM_SettleEveryLevel(benchmark::State& state) {
    for (auto _ : state) {
        Scene scene(30);
        if (!scene.board) {
            state.SkipWithError("the main scene did not load");
            return;
        }
        scene.game->TableLevel = AssetsDataRandomRewards::Load();
        scene.board->assetsDataRandomRewards = scene.game->TableLevel;
        eng::Transform& walls = eng::SceneObject::Find("MainScene/Box/Walls")->transform();
        const float minX = walls.Find("WallRight")->position().x, maxX = walls.Find("WallLeft")->position().x;
        const float minZ = walls.Find("WallFront")->position().z, maxZ = walls.Find("WallBack")->position().z;
        int outside = 0, worst = 0;
        for (int level = 1; level <= 60; ++level) {
            ValueData::SetCurrentSelectedLevel(level);
            scene.Rebuild();
            scene.world->StepFrames(180, kFrame);
            int moving = 0, items = 0;
            for (const auto& r : scene.board->ResidueItem) {
                if (!r) continue;
                ++items;
                const eng::Vec3 p = r->transform().position();
                const bool inside = p.x > minX && p.x < maxX && p.z > minZ && p.z < maxZ && p.y > 0.0f && p.y < 6.0f;
                if (!inside || !r->GetComponent<eng::MeshRenderer>()->isVisible()) ++outside;
                if (!r->body()->IsSettled(0.3f, 1.5f)) ++moving;
            }
            worst = std::max(worst, moving * 100 / std::max(items, 1));
        }
        state.counters["outside"] = outside;
        state.counters["worstMovingPercent"] = worst;
        if (outside > 0) state.SkipWithError("items escaped the box or rest outside the view");
    }
}

}  // namespace

BENCHMARK(BM_SettleEveryLevel)->Iterations(1)->Unit(benchmark::kSecond);
