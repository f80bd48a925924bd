#pragma once
// What the autoplay bot presses next, given what is on screen. It knows the game's panels by
// name and their buttons by scene path, and nothing of the engine: a Screen is plain data, so
// tests hand it screens made up by hand. The frame loop (Autoplay.cpp) reads the real screen
// and carries the answer out as a tap.
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app::autoplay {

struct Point {
    float x = 0, y = 0;  // screen pixels, origin bottom left
};

// An open panel, the top-most first in Screen::panels. `id` tells instances apart (popup
// copies share a name); the ad overlay is the panel "AdOverlay".
struct Panel {
    std::string name;
    uint64_t id = 0;
};

// A button that a tap at `at` presses now: active, usable, mostly opaque and not covered there.
struct Button {
    std::string path;  // scene path, e.g. "UIManager/UIGetProp/Mask/BG/Btn_Close"
    uint64_t panel = 0;
    Point at;
};

// A board item that a tap at `at` picks: the camera's ray through that point hits it first and
// no UI element catches the pointer there.
struct Item {
    std::string kind;
    Point at;
};

struct Screen {
    double clock = 0;    // game seconds since the run began
    int gameState = 0;   // 0 level select, 1 underway, 2 paused, 3 over
    std::vector<Panel> panels;
    std::vector<Button> buttons;
    // The level screen, while it is open.
    bool levelOpen = false;
    int level = 0;                    // the stored selected level (0: the guided first level)
    float countdown = 0;              // seconds left
    std::vector<std::string> tray;    // kinds left to right, a triple waiting to merge included
    std::vector<Item> reachable;      // board items a tap picks
    int boardItems = 0;               // items on the board, reachable or not
    std::vector<Item> outOfReach;     // the others, `at` their centre on screen (a stuck report names them)
    int levelTime = 0;                // the level's countdown at its start, seconds
    int propTime = 0, propShuffle = 0, propExplode = 0, propUndo = 0;  // stocks
    float gold = 0;
    bool lastWon = false;  // the outcome the result panel shows
    int builds = 0;        // boards built so far: each new level and each retry is one
};

// Who plays. The tester goes everywhere a player may (props, detours, a level lost on purpose);
// the solver and the casual player only play each level to win, with no props, so a level
// table can be proved fair: the solver as a quick player, the casual player as a weaker one.
enum class Player {
    Tester,
    Solver,  // the pick that brings a triple nearest, a quick pace
    Casual,  // random among the items in reach, those that pair with the tray first; slower
};
// "tester", "solver", "casual"; nothing for another name.
std::optional<Player> ParsePlayer(std::string_view name);

struct Action {
    enum class Kind { Wait, Tap, Stuck };
    Kind kind = Kind::Wait;
    Point at;
    std::string what;    // the button's path, "item <kind>", or why the run is stuck
    double wait = 0.1;   // game seconds before the next look
    std::string note;    // a line for standard output, printed before the tap (coins spent)
};

class Brain {
public:
    struct Limits {
        double idle = 90;    // seconds with nothing to press
        double panel = 120;  // seconds one panel (not the level screen) stays up
        double level = 600;  // seconds without a level ending
    };
    // Every 7th level is lost on purpose, the third level ended first.
    static constexpr int kLoseEvery = 7;
    static constexpr int kFirstLoss = 2;
    static constexpr float kPropPrice = 2000;   // the prop offer's price in coins
    static constexpr double kPanelSettle = 0.6;  // a panel's open animation

    explicit Brain(uint32_t seed, Limits limits, Player player = Player::Tester);
    explicit Brain(uint32_t seed, Player player = Player::Tester) : Brain(seed, Limits{}, player) {}

    // The next step. Stuck when the screen has offered nothing to press for Limits::idle, a
    // panel has not let the player on for Limits::panel, or no level has ended for Limits::level.
    Action Next(const Screen& screen);
    // The result panel opened: the level is over and the next one gets a plan of its own.
    void LevelEnded(double clock);

    int levelsEnded() const { return levelsEnded_; }
    // Whether the level now played is to be lost (a tray filled with odd kinds). Each board
    // build gets a plan at its first look.
    bool losing() const { return plan_.lose; }
    // The share of the board's items out of reach once the heap has settled (kSettle after the
    // build), in the level now played; 0 until then.
    double hidden() const { return plan_.hidden; }

    // Seconds the heap takes to settle; the solver and the casual player look that long first.
    static constexpr double kSettle = 2.0;

private:
    struct Plan {
        bool lose = false;
        bool shuffle = false;  // use the shuffle prop once, midway
        bool pause = false;    // look at the pause menu once
        bool undo = false;     // take a pick back (undo prop), up to twice
        int boardAtStart = 0;
        double startedAt = 0;
        double hidden = 0;
        bool measured = false;
        int timeTries = 0, shuffleTries = 0, explodeTries = 0, undoTries = 0, menuTries = 0;
    };
    struct Pressed {
        int count = 0;
        double last = -1e9;
    };

    Action Decide(const Screen& s);
    Action OnPanel(const Screen& s, const Panel& panel);
    Action Play(const Screen& s);
    Action PlayToLose(const Screen& s, const std::map<std::string, int>& tray);
    Action PlayCasual(const Screen& s, const std::map<std::string, int>& tray);
    Action PlaySolver(const Screen& s, std::map<std::string, int>& tray, std::map<std::string, int>& reach);
    Action UseProp(const Screen& s, const char* button, int& tries);
    Action Result(const Screen& s, const Panel& p);
    Action PropOffer(const Screen& s, const Panel& p);
    Action GoldClaim(const Screen& s, const Panel& p);
    Action Themes(const Screen& s, const Panel& p);
    Action DailyTasks(const Screen& s, const Panel& p);
    Action LevelSelect(const Screen& s, const Panel& p);
    Action AnyClose(const Screen& s, const Panel& p);

    // The panel's button whose path ends in "/<name>", or nullptr.
    static const Button* Find(const Screen& s, const Panel& p, std::string_view name);
    const Pressed& PressedOf(const Panel& p, std::string_view name) const;
    // Presses `b` (remembered per panel visit) and looks again after `wait`.
    Action Press(const Screen& s, const Panel& p, const Button& b, double wait);
    Action Wait(double seconds) const;
    void StartLevel(const Screen& s);
    void Forget(const Screen& s);
    bool Chance(double p);

    std::mt19937 random_;
    Limits limits_;
    Player player_;
    int levelsEnded_ = 0;
    int builtSeen_ = -1;  // the board build the plan was made for
    Plan plan_;
    double lastTap_ = 0, lastProgress_ = 0, lastAd_ = -1e9;
    std::map<uint64_t, double> firstSeen_;                           // panel id -> clock
    std::map<std::pair<uint64_t, std::string>, Pressed> pressed_;    // this visit's presses
    std::map<uint64_t, int> choice_;                                 // a per-visit draw
};

}  // namespace app::autoplay
