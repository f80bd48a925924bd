#pragma once
// The whole game made for a benchmark: a headless Session (null renderer, or GL ES offscreen
// with `pictures`; silent audio) over a data folder of its own, the main scene loaded, started
// through the loading bar to the level select, and levels of any size built as a player's
// retry builds them. Frames are fixed 1/60 s steps. One at a time per process: the game's
// singletons and the resource cache are global.
#include "app/Session.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {
class PhysicsWorld;
class SceneObject;
}  // namespace eng

namespace GameMain::Runtime {
class GameMain;
class InitialObjectManager;
}  // namespace GameMain::Runtime

namespace app {

struct BenchGameSettings {
    bool pictures = false;    // GL ES offscreen instead of the null renderer
    uint32_t seed = 1;
    std::string dataDir;      // empty: a fresh folder under the system's temporary one, removed at the end
    bool tutorialDone = true;  // a returning player: levels start without the first-level guide
    std::string language;      // empty: the device language
};

class BenchGame {
public:
    // Starts the session and loads the main scene; nullptr with `error` set when it cannot.
    static std::unique_ptr<BenchGame> Open(const BenchGameSettings& settings, std::string& error);
    ~BenchGame();
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    // --- the road ---
    // Steps frames until the level select is open and has been drawn once; false when it does
    // not come within `maxFrames`.
    bool RunToLevelSelect(int maxFrames = 1200);
    bool LevelSelectOpen() const;
    bool LoadingOpen() const;
    // Leaves the current level (if any) and builds one of `items` items (rounded down to a
    // multiple of 3, at least 3) as the retry does. Past what the shipped templates give,
    // copies of the templates stand in.
    void StartLevel(int items);
    // The board's share of it only: the old items cleared, the new ones made, placed and pushed
    // (no level screen, no background, no sound).
    void BuildBoard(int items);

    // --- frames ---
    void Frame();  // one frame of 1/60 s
    void Frames(int count);
    void Seconds(float seconds);

    // --- what is on the board ---
    int itemsOnBoard() const;
    int awakeBodies() const;
    int movingItems() const;  // board items faster than Rigidbody's settled speeds
    // Board items outside the walled box or out of the main camera's view: lost ones.
    int itemsLost() const { return itemsOutsideBox() + itemsUnseen(); }
    int itemsOutsideBox() const;  // centre not between the walls' inner faces and above the floor
    int itemsUnseen() const;      // inside the box, but drawn by no camera
    float heapTop() const;        // the highest board item's centre (0 without items)
    // Deepest overlap between two board items' bodies, in units (0 when none touch).
    float deepestOverlap() const;

    // The language table's columns ("en", "zh-Hans", ...).
    std::vector<std::string> LanguageColumns() const;

    // Wall-clock cost of opening it: the session's start, and loading the main scene.
    double sessionStartMs() const { return sessionStartMs_; }
    double sceneLoadMs() const { return sceneLoadMs_; }

    Session& session() { return *session_; }
    eng::World& world() { return session_->world(); }
    eng::PhysicsWorld& physics() { return *physics_; }
    GameMain::Runtime::GameMain& game() { return *game_; }
    GameMain::Runtime::InitialObjectManager& board() { return *board_; }

    static constexpr float kFrame = Session::kFixedFrame;
    static constexpr int kBenchLevel = 1;  // the row a sized level replaces

private:
    BenchGame() = default;
    bool Load(const BenchGameSettings& settings, std::string& error);
    void PrepareRow(int items);  // the bench row of `items` items, selected

    std::string ownedDataDir_;  // removed at the end when made here
    std::unique_ptr<Session> session_;
    eng::PhysicsWorld* physics_ = nullptr;
    GameMain::Runtime::GameMain* game_ = nullptr;
    GameMain::Runtime::InitialObjectManager* board_ = nullptr;
    eng::SceneObject* spareTemplates_ = nullptr;  // inactive holder of the template copies
    double sessionStartMs_ = 0, sceneLoadMs_ = 0;
};

}  // namespace app
