#include "app/Autoplay.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "app/AutoplayBrain.h"
#include "app/AutoplayScreen.h"
#include "game/data/QelData.h"
#include "hub/EventManager.h"
#include "game/data/ValueData.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"

namespace app {
namespace {

using autoplay::Action;
using GameMain::Runtime::ValueData;

// Board builds seen, counted from the board's own notification: a new level or a retry runs.
int gBuilds = 0;
void CountBuild() { ++gBuilds; }

bool HasPanel(const autoplay::Screen& screen, const char* name) {
    for (const autoplay::Panel& p : screen.panels)
        if (p.name == name) return true;
    return false;
}

// "level=3 result=won score=120 coins=350 seconds=41.2 time=190 left=148.8 hidden=0.42": the
// stored values as the result opens, the level's countdown, what was left of it, and the share of
// the settled heap that was out of reach.
std::string LevelLine(const autoplay::Screen& screen, double seconds, double hidden) {
    char line[200];
    std::snprintf(line, sizeof line, "level=%d result=%s score=%d coins=%.0f seconds=%.1f time=%d left=%.1f hidden=%.2f",
                  eng::Prefs::GetInt(ValueData::kCurrentSelectedLevelKey, 1), screen.lastWon ? "won" : "lost",
                  eng::Prefs::GetInt(ValueData::kCurrentLevelScoreKey, 0),
                  static_cast<double>(eng::Prefs::GetFloat(ValueData::kGoldKey, 0.0f)), seconds, screen.levelTime,
                  static_cast<double>(screen.countdown), hidden);
    return line;
}

// --level N: the run starts at level N as a player who has reached it.
void StartAt(int level) {
    ValueData::SetCurrentMaxLevel(std::max(level, ValueData::CurrentMaxLevel()));
    ValueData::SetCurrentSelectedLevel(level);
    if (Qel::QelData::CheckGuideComplete(1)) Qel::QelData::CompeletedGuide(1);
}

}  // namespace

int RunAutoplay(Session& session) {
    const Options& options = session.options();
    autoplay::Brain brain(options.seed.value_or(1), autoplay::ParsePlayer(options.player).value_or(autoplay::Player::Tester));
    if (options.level) StartAt(*options.level);
    // Game seconds, unscaled: a screen that stops the clock must not stop the stuck watch.
    double clock = 0, nextLook = 0, levelStart = 0;
    bool resultOpen = false;
    int builds = 0;
    // Once the last level has ended, the run goes on until the next board (or the retry's) has
    // been built and runs, so that the player is through the panels and the reward is stored.
    std::optional<int> lastBuild;
    auto frame = [&] {
        session.Frame();
        clock += eng::Time::unscaledDeltaTime();
    };
    gBuilds = 0;
    GameMain::Runtime::EventManager::Instance()->StartGame.Add(&CountBuild);
    struct Unsubscribe {
        ~Unsubscribe() {
            if (auto* events = GameMain::Runtime::EventManager::Instance()) events->StartGame.Remove(&CountBuild);
        }
    } unsubscribe;

    while (!session.QuitRequested()) {
        frame();
        if (clock < nextLook) continue;
        autoplay::Screen screen = autoplay::ReadScreen(clock);
        screen.builds = gBuilds;
        if (screen.builds != builds) {
            builds = screen.builds;
            levelStart = clock;
        }
        if (lastBuild && builds > *lastBuild && screen.levelOpen && screen.gameState == 1) return 0;
        const bool result = HasPanel(screen, "UICloseAnAccount");
        if (result && !resultOpen) {
            std::cout << LevelLine(screen, clock - levelStart, brain.hidden()) << std::endl;
            brain.LevelEnded(clock);
            if (options.levels && brain.levelsEnded() >= *options.levels) lastBuild = builds;
        }
        resultOpen = result;

        const Action action = brain.Next(screen);
        if (action.kind == Action::Kind::Stuck) {
            const std::string report = "stuck: " + action.what + ": " + autoplay::Describe(screen);
            eng::Log::Error("autoplay " + report);
            std::cout << report << std::endl;
            return 3;
        }
        if (action.kind == Action::Kind::Tap) {
            if (!action.note.empty()) std::cout << action.note << std::endl;
            // Buttons only: picks would flood the log, and the buttons tell the road taken.
            if (action.what.rfind("item ", 0) != 0) eng::Log::Info("autoplay: " + action.what);
            // A quick tap, as a finger gives it: down one frame, up the next.
            eng::Input::InjectPointer({action.at.x, action.at.y}, true);
            frame();
            eng::Input::InjectPointer({action.at.x, action.at.y}, false);
            frame();
        }
        nextLook = clock + action.wait;
    }
    return 0;
}

}  // namespace app
