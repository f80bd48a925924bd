/*
 * Runs the real main scene without a window so that board tests can start levels, press and
 * release the pointer and see what was offered to the tray. The constructor installs the store,
 * resources and random seed before it loads the scene, since loading may already read them. Tests
 * then call Start and move time on with Seconds or Frames; nothing advances by itself. The
 * destructor takes the world down first, while the preferences and the panel manager are still
 * there.
 */
#pragma once
// The main scene in a headless World (the app's systems but audio, null renderer), an
// in-memory store, and a fake tray on ClickModelUp that takes or refuses what it is offered.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/UIManager.h"
#include "game/board/InitialObjectItem.h"
#include "game/board/InitialObjectManager.h"
#include "hub/EventManager.h"
#include "game/data/QelData.h"
#include "game/data/ValueData.h"
#include "game/flow/GameMain.h"
#include "game/flow/GameScene.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/systems/StandardSystems.h"

namespace board_test {

using namespace GameMain::Runtime;
using eng::Vec3;
using Game = ::GameMain::Runtime::GameMain;

struct FakeTray {
    bool accept = true;
    std::vector<InitialObjectItem*> offered;
    // An item is recorded whether or not it is accepted, so offered also shows refused attempts.
    bool Take(InitialObjectItem* item) {
        offered.push_back(item);
        return accept;
    }
};

struct BoardFixture {
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit BoardFixture(bool tutorialPending = false) {
        eng::Prefs::Install(store.get());
        eng::Resources::ClearRoots();
        eng::Resources::AddRoot(std::string(HEAP_SOURCE_DIR) + "/resources");
        // The fixed seed makes the random draws repeat from run to run.
        eng::Random::InitState(7);
        eng::Input::Reset();
        world = std::make_unique<eng::World>();
        eng::AddStandardSystems(*world, eng::kAllSystems & ~eng::kAudioSystem);
        // Written before the scene loads, so that the scene starts with this value. With
        // tutorialPending the entry is left unset.
        if (!tutorialPending) Qel::QelData::SetNewHandStr("[]");
        std::string error;
        loaded = LoadMainScene(*world, error);
        EXPECT_TRUE(loaded) << error;
        game = Game::Instance();
        board = game->GenerateObject.Get();
        EventManager::Instance()->ClickModelUp.Add(&tray, &FakeTray::Take);
    }
    ~BoardFixture() {
        world.reset();
        Qel::UIManager::Shutdown();
        eng::Input::Reset();
        eng::Prefs::Install(nullptr);
    }

    // Builds level `level` as the level select does, and lets it run.
    void Start(int level) {
        ValueData::SetCurrentSelectedLevel(level);
        game->StarGame();
    }
    // Rounds to whole frames, as plain truncation could lose one: 0.35 s becomes 21 frames.
    void Seconds(float s) { world->StepFrames(static_cast<int>(s / kFrame + 0.5f), kFrame); }
    void Frames(int n) { world->StepFrames(n, kFrame); }

    std::vector<InitialObjectItem*> Residue() const {
        std::vector<InitialObjectItem*> items;
        for (const auto& r : board->ResidueItem)
            if (r) items.push_back(r.Get());
        return items;
    }
    eng::Vec2 ScreenOf(const InitialObjectItem* item) const {
        const Vec3 s = eng::Camera::main()->WorldToScreenPoint(item->transform().position());
        return {s.x, s.y};
    }
    // A board item the pointer hits first at its own screen point (not hidden behind another).
    std::vector<InitialObjectItem*> TouchableItems() const;

    // The pointer stays down until Release. Each call runs one frame, so the scene sees the press
    // and the release separately.
    void Press(eng::Vec2 at) {
        eng::Input::InjectPointer(at, true);
        Frames(1);
    }
    void Release(eng::Vec2 at) {
        eng::Input::InjectPointer(at, false);
        Frames(1);
    }

    // Declared before the world, so the store is still alive while the world is destroyed.
    std::unique_ptr<eng::PrefStore> store = eng::PrefStore::OpenInMemory();
    std::unique_ptr<eng::World> world;
    bool loaded = false;
    Game* game = nullptr;
    InitialObjectManager* board = nullptr;
    FakeTray tray;
};

}  // namespace board_test
