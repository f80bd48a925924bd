// The drive protocol's line handling with commands that need no game: each input line gets
// exactly one answer line, a JSON object with "ok" and, when not ok, an "error" text; nothing a
// line holds makes Handle throw.
#include "tests/fuzz/FuzzSupport.h"

#include "app/DriveProtocol.h"

namespace {

using nlohmann::json;
using app::DriveProtocol;

DriveProtocol& Protocol() {
    static DriveProtocol drive = [] {
        DriveProtocol d;
        // Field readers as the real commands use them.
        d.Register("tick", [](const json& c) {
            if (c.contains("frames")) return json{{"frames", DriveProtocol::IntField(c, "frames")}};
            return json{{"seconds", DriveProtocol::NumberField(c, "seconds")}};
        });
        d.Register("set_pref", [](const json& c) {
            json answer{{"key", DriveProtocol::StringField(c, "key")}};
            if (c.contains("int")) answer["int"] = DriveProtocol::IntField(c, "int");
            else if (c.contains("float")) answer["float"] = DriveProtocol::NumberField(c, "float");
            else answer["string"] = DriveProtocol::StringField(c, "string");
            return answer;
        });
        // Echoes the command: any value the line carries goes back out through the writer.
        d.Register("echo", [](const json& c) { return json{{"echo", c}}; });
        // Answers that are not objects, and nlohmann's own faults inside a handler.
        d.Register("list", [](const json& c) { return json::array({c.value("cmd", "")}); });
        // Reads as a double: a number of any size converts to one, so only nlohmann's own
        // faults (no such key or index, not a number) reach Handle. get<int>() on a number past
        // an int was the harness's own undefined conversion, not a fault of the protocol.
        d.Register("at", [](const json& c) { return json{{"x", c.at("x").at(0).get<double>()}}; });
        d.Register("fail", [](const json&) -> json { throw app::DriveError("asked to fail"); });
        return d;
    }();
    return drive;
}

void CheckAnswer(const std::string& answer, std::string_view line) {
    FUZZ_CHECK(answer.find('\n') == std::string::npos, "an answer spans lines: " + answer);
    json parsed = json::parse(answer, nullptr, false);
    FUZZ_CHECK(parsed.is_object(), "the answer is not a JSON object: " + answer);
    auto ok = parsed.find("ok");
    FUZZ_CHECK(ok != parsed.end() && ok->is_boolean(), "the answer has no \"ok\": " + answer);
    if (!ok->get<bool>()) {
        auto error = parsed.find("error");
        FUZZ_CHECK(error != parsed.end() && error->is_string() && !error->get<std::string>().empty(),
                   "a failure without an error text: " + answer + " for " + std::string(line));
        return;
    }
    // A whole number is read as it was sent, or refused: never wrapped into another one.
    const json command = json::parse(line, nullptr, false);
    if (command.is_object() && command.value("cmd", json()) == "tick" && command.contains("frames"))
        FUZZ_CHECK(parsed.value("frames", json()) == command["frames"], "frames read as another number: " + answer);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = fuzz::Text(data, size);
    // One command per line, as the drive loop reads standard input.
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        CheckAnswer(Protocol().Handle(line), line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return 0;
}
