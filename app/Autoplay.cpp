#include "app/Autoplay.h"

#include <cstdio>
#include <iostream>
#include <string>

#include "app/AutoplayBrain.h"
#include "app/AutoplayScreen.h"
#include "game/data/ValueData.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"

namespace app {
namespace {

using autoplay::Action;
using GameMain::Runtime::ValueData;

bool HasPanel(const autoplay::Screen& screen, const char* name) {
    for (const autoplay::Panel& p : screen.panels)
        if (p.name == name) return true;
    return false;
}

// "level=3 result=won score=120 coins=350 seconds=41.2": the stored values as the result opens.
std::string LevelLine(bool won, double seconds) {
    char line[160];
    std::snprintf(line, sizeof line, "level=%d result=%s score=%d coins=%.0f seconds=%.1f",
                  eng::Prefs::GetInt(ValueData::kCurrentSelectedLevelKey, 1), won ? "won" : "lost",
                  eng::Prefs::GetInt(ValueData::kCurrentLevelScoreKey, 0),
                  static_cast<double>(eng::Prefs::GetFloat(ValueData::kGoldKey, 0.0f)), seconds);
    return line;
}

}  // namespace

int RunAutoplay(Session& session) {
    const Options& options = session.options();
    autoplay::Brain brain(options.seed.value_or(1));
    // Game seconds, unscaled: a screen that stops the clock must not stop the stuck watch.
    double clock = 0, nextLook = 0, levelStart = 0;
    bool resultOpen = false, levelOn = false;
    // The last level has ended; the run ends once the player is through its panels and the
    // next level (or the retry) runs, so that its reward is paid and stored.
    bool finishing = false;
    auto frame = [&] {
        session.Frame();
        clock += eng::Time::unscaledDeltaTime();
    };

    while (!session.QuitRequested()) {
        frame();
        if (clock < nextLook) continue;
        const autoplay::Screen screen = autoplay::ReadScreen(clock);
        if (screen.levelOpen && screen.gameState == 1 && !levelOn) {
            if (finishing) return 0;
            levelOn = true;
            levelStart = clock;
        }
        const bool result = HasPanel(screen, "UICloseAnAccount");
        if (result && !resultOpen) {
            std::cout << LevelLine(screen.lastWon, levelOn ? clock - levelStart : 0.0) << std::endl;
            brain.LevelEnded(clock);
            levelOn = false;
            finishing = options.levels && brain.levelsEnded() >= *options.levels;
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
