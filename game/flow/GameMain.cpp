#include "game/flow/GameMain.h"

#include "framework/UIManager.h"
#include "game/board/CameraManager.h"
#include "game/board/InitialObjectManager.h"
#include "game/core/EventManager.h"
#include "platform/core/Assert.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace GameMain::Runtime {

HEAP_COMPONENT_NAMED(GameMain, "GameMain");

GameMain::~GameMain() = default;

void GameMain::Reflect(eng::Reflector& r) {
    r.Ref("BgPanelMaterial", &GameMain::BgPanelMaterial);
    r.Ref("Tran_Wall", &GameMain::Tran_Wall);
    r.Ref("WallRight", &GameMain::WallRight);
    r.Ref("WallLeft", &GameMain::WallLeft);
}

void GameMain::Awake() {
    TableLevel = AssetsDataRandomRewards::Load();
    GenerateObject = gameObject()->GetComponentInChildren<InitialObjectManager>(true);
    // The walls keep colliding but are not drawn.
    if (Tran_Wall)
        for (eng::MeshRenderer* renderer : Tran_Wall->gameObject()->GetComponentsInChildren<eng::MeshRenderer>(true))
            renderer->SetEnabled(false);
    IsGameWin = true;
    ChangeWallBoundray();
}

void GameMain::LaunchGame() { SelectedGame(); }

void GameMain::SelectedGame() {
    EventManager* events = EventManager::Instance();
    if (!events->ExitGame.Empty()) events->ExitGame.Raise();
    ChangeGameSelected();
}

void GameMain::StarGame() {
    if (InitialObjectManager* board = GenerateObject.Get()) board->StarGame();
    ChangeUnderwy();
}

void GameMain::GameWin() {
    ChangeGameOver();
    IsGameWin = true;
    eng::Log::Info("GameMain: level won");
}

void GameMain::GameFail() {
    IsGameWin = false;
    eng::Log::Info("GameMain: level lost");
    ChangeGameOver();
}

void GameMain::ChangeUnderwy() { gameState.SetVar(GameState::Underway); }
void GameMain::ChangeGamePause() { gameState.SetVar(GameState::Pause); }
void GameMain::ChangeGameOver() { gameState.SetVar(GameState::Over); }
void GameMain::ChangeGameSelected() { gameState.SetVar(GameState::GameSelected); }

const LevelItem& GameMain::GetLevelTable(int currentShowLevel) const {
    HEAP_ASSERT(TableLevel, "GameMain has no level table: fix AssetsData/AssetsDataRandomRewards (see the log)");
    return TableLevel->GetLevelTable(currentShowLevel);
}

void GameMain::ChangeWallBoundray() {
    eng::Camera* camera = eng::Camera::main();
    if (!camera || !BgPanelMaterial || !WallRight || !WallLeft) return;
    const Plane floor{{0.0f, 1.0f, 0.0f}, -BgPanelMaterial->transform().position().y};
    std::array<eng::Vec3, 4> corners{};
    CameraManager::Instance()->GetPlanCorners(floor, *camera, corners);
    eng::Transform& right = WallRight->transform();
    eng::Transform& left = WallLeft->transform();
    right.SetPosition({corners[0].x, right.position().y, right.position().z});
    left.SetPosition({corners[1].x, left.position().y, left.position().z});
}

void GameMain::GetMainCameraToUICameraPos(eng::Vec3& v) const { v = Qel::UIManager::Instance().MainCameraToUICameraPos(v); }

}  // namespace GameMain::Runtime
