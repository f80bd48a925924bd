#pragma once
// The road of a level as the floors below the game flow see it: the game state, the steps of
// the road (select, start, win, fail, retry, next level), the pausing panels, the props, the
// level table, the board and the bubbles. The game flow (GameMain) is the road; the board, the
// level screen, the rewards and the screens call it here and never include the flow.
//
// A road answers Instance() from Serve() (the game flow's creation hook) until StopServing()
// or its destruction. Tests stand in for the game flow with a road of their own.
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "game/road/GameState.h"
#include "hub/EventVariable.h"
#include "platform/core/Ref.h"

namespace Qel {
class UIBase;
}

namespace GameMain::Runtime {

class AssetsDataRandomRewards;
class BubbleItem;
class InitialObjectItem;
class InitialObjectManager;
struct LevelItem;
enum class RewardType;

class LevelRoad {
public:
    // --- reaching it ---
    // The road being served, or nullptr while there is none (no game flow in the scene).
    static LevelRoad* Instance() { return served_; }

    // --- the state (every assignment notifies) ---
    EventVariable<GameState> gameState;  // starts GameSelected
    // The last finished level was won. Read by the result panel.
    static inline bool IsGameWin = false;

    // --- the steps of the road ---
    virtual void PrepareLevelScreen() = 0;  // the loading bar's second frame: the level screen ahead
    virtual void LaunchGame() = 0;      // the loading bar is full: on to the level select
    virtual void SelectedGame() = 0;    // the level select, with no level running
    virtual void StarGame() = 0;        // builds the selected level and lets it run
    virtual void GameWin() = 0;         // the board's last item is gone
    virtual void GameFail() = 0;        // the countdown ran out or the tray filled up
    virtual void ResetGameLevel() = 0;  // the same level again, 0.02 s from now
    virtual void NextLevel() = 0;       // the following level, 0.02 s from now

    // --- pausing panels ---
    // Registers the panel's type as one that holds the game paused while open. Pausing panels
    // call it when they are made; the game flow does the bookkeeping of their openings.
    static void AddGamePauseUI(Qel::UIBase* uI);
    static inline std::vector<std::type_index> GamePauseUIType;

    // --- props ---
    virtual void OnRefreshPosClick() = 0;                                  // the shuffle
    virtual void OnExplodeClick(const std::string& modelName, int count) = 0;  // the auto-match
    // Opens the prop offer as a popup offering one prop of `kind`; the panel whose close ends
    // the pay-out, or nullptr.
    virtual Qel::UIBase* OfferProp(RewardType kind) = 0;

    // --- the level table and the board ---
    // The row level `currentShowLevel` plays; past the last row the road repeats from row 1 with
    // shorter times (AssetsDataRandomRewards::GetLevelTable). Needs TableLevel.
    virtual LevelItem GetLevelTable(int currentShowLevel) const = 0;
    std::shared_ptr<AssetsDataRandomRewards> TableLevel;  // never empty once loaded
    eng::Ref<InitialObjectManager> GenerateObject;       // the board levels are built on

    // --- bubbles ---
    virtual eng::Ref<BubbleItem> CreateBubbleReward(InitialObjectItem* item) = 0;
    virtual void RecycleBubble(BubbleItem* bubble) = 0;

protected:
    LevelRoad() = default;
    virtual ~LevelRoad() { StopServing(); }
    LevelRoad(const LevelRoad&) = delete;
    LevelRoad& operator=(const LevelRoad&) = delete;

    // Instance() answers with this road from now on. Not from the constructor: a scene
    // template's inactive copy of the game flow is constructed too and must never serve.
    void Serve() { served_ = this; }
    // Instance() no longer answers with this road (it is being destroyed).
    void StopServing() {
        if (served_ == this) served_ = nullptr;
    }

private:
    static inline LevelRoad* served_ = nullptr;
};

}  // namespace GameMain::Runtime
