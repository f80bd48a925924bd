#pragma once
// The drive protocol: one JSON object per line in, one JSON answer per line out, so that tests
// and tools can play the real game. Commands are registered by name; every answer carries
// "ok": true, or "ok": false with an "error" text. The commands are listed in docs/drive.md.
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace app {

// Thrown by a handler to answer {"ok": false, "error": message}.
struct DriveError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class DriveProtocol {
public:
    // A handler reads its command object and returns the fields of its answer ("ok" is added).
    using Handler = std::function<nlohmann::json(const nlohmann::json& command)>;

    void Register(std::string name, Handler handler);

    // Answers one line; never throws. A malformed line or an unknown command answers ok false.
    std::string Handle(std::string_view line);

    // --- reading command fields, throwing DriveError with the field's name when wrong ---
    static int IntField(const nlohmann::json& command, const char* name);
    static double NumberField(const nlohmann::json& command, const char* name);
    static std::string StringField(const nlohmann::json& command, const char* name);

private:
    std::map<std::string, Handler, std::less<>> handlers_;
};

}  // namespace app
