/*
 * Takes a command as one line of JSON, hands it to the handler registered under its "cmd" and
 * returns one line of JSON with "ok" set. Handlers report trouble by throwing, and the field
 * readers throw DriveError for a missing or mistyped field.
 */
#include "app/DriveProtocol.h"

#include <climits>
#include <cstdint>

namespace app {
using nlohmann::json;

namespace {
std::string Answer(json body) {
    // Set last, so an "ok" in the handler's own body is overwritten.
    body["ok"] = true;
    // Bytes that are not valid UTF-8 are replaced instead of making dump throw.
    return body.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string Failure(std::string_view error) {
    return json{{"ok", false}, {"error", error}}.dump(-1, ' ', false, json::error_handler_t::replace);
}
}  // namespace

// Registering a name again replaces its earlier handler.
void DriveProtocol::Register(std::string name, Handler handler) { handlers_[std::move(name)] = std::move(handler); }

std::string DriveProtocol::Handle(std::string_view line) {
    // With exceptions switched off, bad text comes back as a discarded value.
    json command = json::parse(line, nullptr, false);
    if (command.is_discarded()) return Failure("malformed line: not a JSON object: " + std::string(line.substr(0, 120)));
    if (!command.is_object()) return Failure("malformed line: expected a JSON object");
    auto name = command.find("cmd");
    if (name == command.end() || !name->is_string()) return Failure("malformed command: missing \"cmd\" text");
    auto handler = handlers_.find(name->get<std::string>());
    if (handler == handlers_.end()) return Failure("unknown command: " + name->get<std::string>());
    // Only these two kinds of exception become answers; others reach the caller.
    try {
        json body = handler->second(command);
        // Answer adds a key, which would throw on an array or a number.
        if (!body.is_object()) body = json::object();
        return Answer(std::move(body));
    } catch (const DriveError& e) {
        return Failure(e.what());
    } catch (const json::exception& e) {
        return Failure(std::string("bad command: ") + e.what());
    }
}

// Values stored as unsigned are compared as unsigned: 3000000000 exceeds 2147483647 and is
// refused. So is 2.0, which JSON parsing stores as a float.
int DriveProtocol::IntField(const json& command, const char* name) {
    auto it = command.find(name);
    // A number past an int is refused, not wrapped into another one.
    const bool fits = it != command.end() && it->is_number_integer() &&
                      (it->is_number_unsigned() ? it->get<uint64_t>() <= uint64_t{INT_MAX}
                                                : it->get<int64_t>() >= INT_MIN && it->get<int64_t>() <= INT_MAX);
    if (!fits) throw DriveError(std::string("\"") + name + "\" must be a whole number");
    return it->get<int>();
}

double DriveProtocol::NumberField(const json& command, const char* name) {
    auto it = command.find(name);
    if (it == command.end() || !it->is_number()) throw DriveError(std::string("\"") + name + "\" must be a number");
    return it->get<double>();
}

std::string DriveProtocol::StringField(const json& command, const char* name) {
    auto it = command.find(name);
    if (it == command.end() || !it->is_string()) throw DriveError(std::string("\"") + name + "\" must be a text");
    return it->get<std::string>();
}

}  // namespace app
