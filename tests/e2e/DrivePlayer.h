#pragma once
// Plays the real game through the drive protocol as a player would: taps items at their screen
// points and presses the buttons on show. Shared by the whole-game tests that go through levels.
#include "GameProcess.h"

#include <nlohmann/json.hpp>

#include <set>
#include <string>

namespace e2e {

using nlohmann::json;

inline constexpr const char* kResult = "UIManager/UICloseAnAccount/Mask/BG/";
inline constexpr int kUnderway = 1;
inline constexpr int kOver = 3;

// Plays as a player would: taps items at their screen points and presses the buttons on show.
class Player {
public:
    Player(GameProcess& game, bool adsAnswer) : game_(game), adsAnswer_(adsAnswer) {}

    json State() { return game_.Send({{"cmd", "state"}}); }
    void Tick(double seconds) { game_.Send({{"cmd", "tick"}, {"seconds", seconds}}); }
    // Presses the control at `path` as a player does: once it can be seen (a control fading in
    // takes no press), waiting up to `seconds` of game time for that.
    json Click(const std::string& path, double seconds = 3);
    float Gold() { return State()["stored"]["PibbleGame_gold"].get<float>(); }
    int Stored(const char* key) { return State()["stored"][key].get<int>(); }

    static bool IsOpen(const json& state, const std::string& panel) {
        for (const json& p : state["panels"])
            if (p["name"] == panel && p["open"] == true) return true;
        return false;
    }
    bool IsOpen(const std::string& panel) { return IsOpen(State(), panel); }

    // Ticks until the panel is open, at most `seconds` of game time.
    bool WaitFor(const std::string& panel, double seconds);
    // From the loading bar through the guided first level to its result panel.
    void PlayTutorial();
    // Picks what completes a triple soonest, among the items a tap reaches, until the result opens.
    void WinLevel();
    // Fills the tray with odd kinds: never a third of one.
    void LoseLevel();
    // From the won result panel to the next level's start, answering each panel on the way.
    // Returns the panels seen, and "ad over the result" when an ad showed before the result closed.
    std::set<std::string> NextThroughThePanels();

private:
    // A tap under the floating balloon claims it; a player who did not mean to leaves it.
    bool LeaveBalloonClaim(const json& state);

    GameProcess& game_;
    bool adsAnswer_;
};

}  // namespace e2e
