/*
 * Turns the command line into one run and its exit code. Parsing or the bench can end the run
 * before a session exists. Otherwise the session starts first, its world is then filled with
 * either a demo or the game's main scene, and only after that does a driver take over: the line
 * protocol, autoplay or the plain frame loop. A failed start, an unknown demo and a failed scene
 * load all return 2.
 */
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
#include "platform/loop/MainLoop.h"
#include "platform/log/Log.h"
#include "game/flow/GameScene.h"
#include "game/screens/UITest.h"
#include "platform/render/DemoScene.h"
#include "platform/ui/UiDemo.h"

#include <iostream>
#include <memory>
#include <string>

namespace app {
namespace {

// The loop and the line channel keep the session (in the browser they outlive this call).
int RunDrive(const std::shared_ptr<Session>& session) {
    auto drive = std::make_shared<DriveProtocol>();
    RegisterCoreCommands(*drive, *session);
    RegisterUiCommands(*drive, *session);
    RegisterBoardCommands(*drive, *session);
    // The commands were registered with a plain reference to the session, so the handler must own
    // it along with the protocol.
    return eng::MainLoop::ServeLines([drive, session](const std::string& line) { return drive->Handle(line); });
}

// Demo scenes to look at the engine with, instead of the game.
bool BuildDemo(Session& session, const std::string& name) {
    // "showcase" passes both tests and puts both demos into the same world; an unknown name builds
    // nothing.
    if (name == "showcase" || name == "scene") eng::BuildRenderDemo(session.world());
    if (name == "showcase" || name == "ui") eng::BuildUiDemo(session.world());
    if (name == "showcase" || name == "scene" || name == "ui") return true;
    eng::Log::Error("unknown demo: " + name + " (known: showcase, scene, ui)");
    return false;
}

int RunLoop(const std::shared_ptr<Session>& session) {
    const Options& options = session->options();
    // A picture needs a few frames for layout and particles; a run for one ends by itself.
    std::optional<int64_t> frames = options.frames;
    // An explicit frame count wins over this default, even with a screenshot.
    if (!frames && !options.screenshot.empty()) frames = 30;
    // Captured by value because the loop may call this after RunLoop has returned; the count lives
    // in the closure. With a limit of 30, calls 1 to 30 each run a frame and call 31 returns
    // false; a limit of 0 runs none.
    auto frame = [session, frames, done = int64_t{0}]() mutable {
        if (frames && done >= *frames) return false;
        session->Frame();
        ++done;
        return true;
    };
    auto finish = [session] {
        const std::string& path = session->options().screenshot;
        if (path.empty()) return 0;
        std::string error;
        if (!session->Screenshot(path, error)) {
            eng::Log::Error("screenshot failed: " + error);
            return 1;
        }
        return 0;
    };
    return eng::MainLoop::Run(frame, finish, !options.fast);
}

}  // namespace

int Run(int argc, char** argv) {
    Options options;
    // Tests whether there is a code, not its value: an exit code of 0 ends the run too.
    if (auto exitCode = ParseOptions(argc, argv, options)) return *exitCode;
    if (!options.bench.empty()) return RunBenchCommand(options);

    auto session = std::make_shared<Session>(options);
    std::string error;
    if (!session->Start(error)) {
        eng::Log::Error("cannot start: " + error);
        std::cerr << "heaptrio: " << error << '\n';
        // Started from a desktop or a phone's launcher, standard error is read by nobody.
        if (!options.headless) eng::AppServices::ShowErrorBox("Heap Trio cannot start", error);
        return 2;
    } else if (options.testPanel) {
        GameMain::Runtime::UITest::Open();
    }
    if (!options.demo.empty()) {
        if (!BuildDemo(*session, options.demo)) return 2;
    } else if (!GameMain::Runtime::LoadMainScene(session->world(), error)) {
        eng::Log::Error("cannot load the game: " + error);
        std::cerr << "heaptrio: " << error << '\n';
        return 2;
    }
    if (options.drive) return RunDrive(session);
    // Drive wins if autoplay is set as well. Autoplay can take a plain reference because it plays
    // to its end inside this call, while the local pointer holds the session.
    return options.autoplay ? RunAutoplay(*session) : RunLoop(session);
}

}  // namespace app
