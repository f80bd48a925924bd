#pragma once
// The game controller of the main scene: runs the start-up sequence, keeps the game state, runs
// the road of a level (select, start, win, fail, retry, next level), holds the game paused while
// a pausing panel is open, paints the theme background and converts points between the 3D
// camera and the UI camera. It calls the board, the panels and the services; it plays nothing.
// The floors below reach it as the LevelRoad it serves, which holds the game state, the level
// table and the board.
#include <memory>
#include <string>
#include <vector>

#include "game/road/LevelRoad.h"
#include "hub/MonoSingleton.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"

namespace eng {
class MeshRenderer;
class SceneObject;
struct Sprite;
class Texture;
class Transform;
}  // namespace eng

namespace Qel {
class UIBase;
}

namespace GameMain::Runtime {

class UIBubble;
class UITitle;

class GameMain : public MonoSingleton<GameMain>, public LevelRoad {
public:
    // GameMain::Instance is the singleton's (found or made); LevelRoad::Instance only answers
    // while a game flow serves the road.
    using MonoSingleton<GameMain>::Instance;
    static void Reflect(eng::Reflector& r);
    ~GameMain() override;

    // --- the road of a level ---
    // Opens the loading panel; its full bar calls LaunchGame.
    void LoadGame();
    // Opens the balloon panel and goes to the level select.
    void LaunchGame() override;
    // Made at the first level, the level screen and its new glyphs took most of that level's
    // first frames: the loading bar makes it ahead and draws its texts' glyphs in the current
    // language (the counters' too), and the guide's for a new player.
    void PrepareLevelScreen() override;
    // The level select, with no level running.
    void SelectedGame() override;
    // Builds the selected level on the board and lets it run.
    void StarGame() override;
    // The board's last item is gone: the level is won.
    void GameWin() override;
    // The countdown ran out or the tray filled up: the level is lost at once, and the result
    // panel opens kFailReasonSeconds later, after the level screen has shown why.
    void GameFail() override;
    static constexpr float kFailReasonSeconds = 1.2f;
    // The same level again, 0.02 s from now.
    void ResetGameLevel() override;
    // The following level, 0.02 s from now; the themes panel (and once the rating prompt) first.
    void NextLevel() override;

    // --- state changes (every assignment notifies) ---
    // Underway unless a pausing panel is open.
    void ChangeUnderwy();
    void ChangeGamePause();
    void ChangeGameOver();
    void ChangeGameSelected();

    // --- pausing panels (the types register through LevelRoad::AddGamePauseUI) ---
    // The panel manager's announcements of every opening and every close request.
    void OpenUIArges(Qel::UIBase* obj);
    void CloseUIArges(Qel::UIBase* uI);

    // --- props on the board ---
    void OnRefreshPosClick() override;
    void OnExplodeClick(const std::string& modelName, int count) override;
    // The prop offer of the level screen, as a popup offering one prop of `kind`.
    Qel::UIBase* OfferProp(RewardType kind) override;

    // --- tables, pictures and places ---
    // The row level `currentShowLevel` plays; past the last row the road repeats from row 1
    // with shorter times (AssetsDataRandomRewards::GetLevelTable).
    LevelItem GetLevelTable(int currentShowLevel) const override;
    // Paints the current theme's background on the background panel: the picture's texture
    // itself when the picture is all of it, else a copy of its block; a theme painted already
    // keeps its texture (no copy, no upload).
    void ChangeBG();
    // Fits the play field to the screen. The walls keep the scene's places (the width a phone's
    // portrait sees at its bottom corners), so the heap is the same on every screen; the camera
    // frames the box between the status row and the tray (CameraManager::FrameHeap), now and
    // after every change of the screen's shape.
    void ChangeWallBoundray();
    // The gold counter's position, in the UI camera's world or carried into the main camera's.
    eng::Vec3 GetBtn_GoldPos(bool isUICamera) const;
    // In place: the UI camera's point under the main camera's screen point of `v`.
    void GetMainCameraToUICameraPos(eng::Vec3& v) const;

    // --- bubbles ---
    eng::Ref<BubbleItem> CreateBubbleReward(InitialObjectItem* item) override;
    void RecycleBubble(BubbleItem* bubble) override;

    // --- hooks ---
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Text code of the tip that progress cannot be saved (a full disk).
    static constexpr int kCannotSaveTipCode = 30900;

    // Scene settings.
    eng::Ref<eng::MeshRenderer> BgPanelMaterial;  // the floor picture; its height is the floor plane
    eng::Ref<eng::Transform> Tran_Wall;           // root of the box's walls (drawn by no camera)
    eng::Ref<eng::SceneObject> WallRight;         // moved to the bottom-left corner's floor x
    eng::Ref<eng::SceneObject> WallLeft;          // moved to the bottom-right corner's floor x

    // GenerateObject (the board, found among the descendants), TableLevel, gameState,
    // GamePauseUIType and IsGameWin (false until the creation hook, true from it on) are the
    // LevelRoad's.
    // The open panels that hold the game paused; a panel announced twice is listed twice.
    std::vector<eng::Ref<Qel::UIBase>> GamePauseUIBases;
    eng::Ref<UITitle> uITitle;
    eng::Ref<UIBubble> iBubble;

private:
    // The player was told this run that progress cannot be saved; told once, not at every write.
    bool toldCannotSave_ = false;
    // What ChangeBG painted last, and from which picture.
    std::weak_ptr<eng::Sprite> paintedBg_;
    std::weak_ptr<eng::Texture> paintedBgTexture_;
};

}  // namespace GameMain::Runtime
