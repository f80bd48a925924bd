#pragma once
// The game controller of the main scene: keeps the game state, holds the level table, fits the
// box's side walls to the screen and runs the level start, win and loss. This is the part the
// board needs; the start-up panels, pausing and the road between levels join it later.
#include <memory>
#include <string>

#include "game/board/AssetsDataRandomRewards.h"
#include "game/core/EventVariable.h"
#include "game/core/GameState.h"
#include "game/core/MonoSingleton.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"

namespace eng {
class MeshRenderer;
class SceneObject;
class Transform;
}  // namespace eng

namespace GameMain::Runtime {

class InitialObjectManager;

class GameMain : public MonoSingleton<GameMain> {
public:
    static void Reflect(eng::Reflector& r);
    ~GameMain() override;

    // --- the road of a level ---
    // The loading bar is full: on to the level select.
    void LaunchGame();
    // Back to the level select: the board and the level screen let go of the level.
    void SelectedGame();
    // Builds the selected level on the board and lets it run.
    void StarGame();
    // The board's last item is gone: the level is won.
    void GameWin();
    // The countdown ran out or the tray filled up: the level is lost.
    void GameFail();

    // --- state changes (every assignment notifies) ---
    void ChangeUnderwy();
    void ChangeGamePause();
    void ChangeGameOver();
    void ChangeGameSelected();

    // --- tables and places ---
    // Row `currentShowLevel` of the level table, wrapping past the last row.
    const LevelItem& GetLevelTable(int currentShowLevel) const;
    // Moves WallRight and WallLeft to the x of the floor seen at the screen's bottom-left and
    // bottom-right corners, so no item can lie beyond the screen's sides.
    void ChangeWallBoundray();
    // In place: the UI camera's point under the main camera's screen point of `v`.
    void GetMainCameraToUICameraPos(eng::Vec3& v) const;

    // --- hooks ---
    void Awake() override;

    // Scene settings.
    eng::Ref<eng::MeshRenderer> BgPanelMaterial;  // the floor picture; its height is the floor plane
    eng::Ref<eng::Transform> Tran_Wall;           // root of the box's walls (drawn by no camera)
    eng::Ref<eng::SceneObject> WallRight;         // moved to the bottom-left corner's floor x
    eng::Ref<eng::SceneObject> WallLeft;          // moved to the bottom-right corner's floor x

    eng::Ref<InitialObjectManager> GenerateObject;       // the board, found among the descendants
    std::shared_ptr<AssetsDataRandomRewards> TableLevel;  // never empty once loaded
    EventVariable<GameState> gameState;                   // starts GameSelected
    // The last finished level was won; false until the creation hook, true from it on.
    static inline bool IsGameWin = false;
};

}  // namespace GameMain::Runtime
