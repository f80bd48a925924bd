#include "app/App.h"

#include "app/Autoplay.h"
#include "app/BenchCommand.h"
#include "app/BoardDriveCommands.h"
#include "app/DriveCommands.h"
#include "app/DriveProtocol.h"
#include "app/Options.h"
#include "app/Session.h"
#include "app/UiDriveCommands.h"
#include "platform/app/AppServices.h"
#include "platform/log/Log.h"
#include "game/flow/GameScene.h"
#include "game/screens/UITest.h"
#include "platform/render/DemoScene.h"
#include "platform/ui/UiDemo.h"

#include <iostream>
#include <string>

namespace app {
namespace {

int RunDrive(Session& session) {
    DriveProtocol drive;
    RegisterCoreCommands(drive, session);
    RegisterUiCommands(drive, session);
    RegisterBoardCommands(drive, session);
    std::string line;
    while (!session.QuitRequested() && std::getline(std::cin, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::cout << drive.Handle(line) << '\n' << std::flush;
    }
    return 0;
}

// Demo scenes to look at the engine with, instead of the game.
bool BuildDemo(Session& session, const std::string& name) {
    if (name == "showcase" || name == "scene") eng::BuildRenderDemo(session.world());
    if (name == "showcase" || name == "ui") eng::BuildUiDemo(session.world());
    if (name == "showcase" || name == "scene" || name == "ui") return true;
    eng::Log::Error("unknown demo: " + name + " (known: showcase, scene, ui)");
    return false;
}

int RunLoop(Session& session) {
    const Options& options = session.options();
    // A picture needs a few frames for layout and particles; a run for one ends by itself.
    std::optional<int64_t> frames = options.frames;
    if (!frames && !options.screenshot.empty()) frames = 30;
    for (int64_t i = 0; !session.QuitRequested() && (!frames || i < *frames); ++i) session.Frame();
    if (!options.screenshot.empty()) {
        std::string error;
        if (!session.Screenshot(options.screenshot, error)) {
            eng::Log::Error("screenshot failed: " + error);
            return 1;
        }
    }
    return 0;
}

}  // namespace

int Run(int argc, char** argv) {
    Options options;
    if (auto exitCode = ParseOptions(argc, argv, options)) return *exitCode;
    if (!options.bench.empty()) return RunBenchCommand(options);

    Session session(options);
    std::string error;
    if (!session.Start(error)) {
        eng::Log::Error("cannot start: " + error);
        std::cerr << "heaptrio: " << error << '\n';
        // Started from a desktop or a phone's launcher, standard error is read by nobody.
        if (!options.headless) eng::AppServices::ShowErrorBox("Heap Trio cannot start", error);
        return 2;
    } else if (options.testPanel) {
        GameMain::Runtime::UITest::Open();
    }
    if (!options.demo.empty()) {
        if (!BuildDemo(session, options.demo)) return 2;
    } else if (!GameMain::Runtime::LoadMainScene(session.world(), error)) {
        eng::Log::Error("cannot load the game: " + error);
        std::cerr << "heaptrio: " << error << '\n';
        return 2;
    }
    if (options.drive) return RunDrive(session);
    return options.autoplay ? RunAutoplay(session) : RunLoop(session);
}

}  // namespace app
