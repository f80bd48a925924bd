#include "app/App.h"

#include "app/DriveCommands.h"
#include "app/DriveProtocol.h"
#include "app/Options.h"
#include "app/Session.h"
#include "platform/app/AppServices.h"
#include "platform/log/Log.h"

#include <iostream>
#include <string>

namespace app {
namespace {

int RunDrive(Session& session) {
    DriveProtocol drive;
    RegisterCoreCommands(drive, session);
    std::string line;
    while (!session.QuitRequested() && std::getline(std::cin, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::cout << drive.Handle(line) << '\n' << std::flush;
    }
    return 0;
}

int RunLoop(Session& session) {
    const auto& frames = session.options().frames;
    for (int64_t i = 0; !session.QuitRequested() && (!frames || i < *frames); ++i) session.Frame();
    return 0;
}

}  // namespace

int Run(int argc, char** argv) {
    Options options;
    if (auto exitCode = ParseOptions(argc, argv, options)) return *exitCode;

    Session session(options);
    std::string error;
    if (!session.Start(error)) {
        eng::Log::Error("cannot start: " + error);
        std::cerr << "heaptrio: " << error << '\n';
        return 2;
    }
    return options.drive ? RunDrive(session) : RunLoop(session);
}

}  // namespace app
