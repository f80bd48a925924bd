/*
 * Prepares the process once for targets that need the whole game, then gives callers a fresh world
 * per input and a matching way to take it down.
 */
#include "tests/fuzz/GameFuzz.h"

#include "tests/fuzz/FuzzSupport.h"

#include "framework/FrameworkModule.h"
#include "framework/UIManager.h"
#include "game/flow/GameModule.h"
#include "game/screens/AssetData_SignIn.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderModule.h"
#include "platform/systems/StandardSystems.h"

namespace fuzz {

void InitGame() {
    Init();
    AddSourceResources();
    // Static because Prefs receives only a raw pointer: the store has to stay alive after InitGame
    // returns.
    static std::unique_ptr<eng::PrefStore> store = eng::PrefStore::OpenInMemory();
    eng::Prefs::Install(store.get());
    eng::RegisterRenderModule();
    Qel::RegisterFrameworkComponents();
    eng::PhysicsWorld::RegisterComponents();
    GameMain::Runtime::RegisterGameComponents();
    GameMain::Runtime::AssetData_SignIn::RegisterLoader();
}

std::unique_ptr<eng::World> MakeWorld() {
    auto world = std::make_unique<eng::World>();
    eng::AddStandardSystems(*world);
    return world;
}

void DropWorld(std::unique_ptr<eng::World>& world) {
    world.reset();
    // Runs after the world is gone, so the next world starts without panels of the destroyed one.
    Qel::UIManager::Shutdown();
}

}  // namespace fuzz
