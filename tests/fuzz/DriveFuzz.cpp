// The real drive commands over one headless game, as `heaptrio --drive --headless --fast` runs
// them: each input is a few lines, answered one line each. Lines that would write files, end
// the game or run for long are left out, so that one input stays within milliseconds; the game
// goes on from input to input, as it does over a driven session.
#include "tests/fuzz/FuzzSupport.h"

#include "app/BoardDriveCommands.h"
#include "app/DriveCommands.h"
#include "app/DriveProtocol.h"
#include "app/Session.h"
#include "app/UiDriveCommands.h"
#include "game/flow/GameScene.h"

#include <filesystem>

namespace {

using nlohmann::json;

app::Session* session = nullptr;
app::DriveProtocol* drive = nullptr;

// Ticks of more than half a second, screenshots (files) and quit (the end of the game).
bool Costly(std::string_view line) {
    const json command = json::parse(line, nullptr, false);
    if (!command.is_object() || !command.contains("cmd") || !command["cmd"].is_string()) return false;
    const std::string name = command["cmd"].get<std::string>();
    if (name == "screenshot" || name == "quit") return true;
    if (name == "ads" && command.contains("runSeconds")) return true;
    if (name != "tick") return false;
    const json frames = command.value("frames", json(0)), seconds = command.value("seconds", json(0));
    return (frames.is_number() && frames.get<double>() > 30) || (seconds.is_number() && seconds.get<double>() > 0.5);
}

void CheckAnswer(const std::string& answer) {
    FUZZ_CHECK(answer.find('\n') == std::string::npos, "an answer spans lines");
    const json parsed = json::parse(answer, nullptr, false);
    FUZZ_CHECK(parsed.is_object() && parsed.contains("ok") && parsed["ok"].is_boolean(), "not an answer: " + answer);
    if (!parsed["ok"].get<bool>())
        FUZZ_CHECK(parsed.contains("error") && parsed["error"].is_string(), "a failure without an error: " + answer);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    app::Options options;
    options.headless = options.fast = options.drive = true;
    options.seed = 7;
    options.dataDir = fuzz::ScratchFolder() + "/data";
    std::filesystem::create_directories(options.dataDir);
    session = new app::Session(options);
    std::string error;
    FUZZ_CHECK(session->Start(error), "the game does not start: " + error);
    FUZZ_CHECK(GameMain::Runtime::LoadMainScene(session->world(), error), "the scene does not load: " + error);
    drive = new app::DriveProtocol;
    app::RegisterCoreCommands(*drive, *session);
    app::RegisterUiCommands(*drive, *session);
    app::RegisterBoardCommands(*drive, *session);
    session->Step(60, app::Session::kFixedFrame);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = fuzz::Text(data, size);
    for (int lines = 0; !text.empty() && lines < 8; ++lines) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        if (!Costly(line)) CheckAnswer(drive->Handle(line));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return 0;
}
