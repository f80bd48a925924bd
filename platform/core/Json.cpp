#include "platform/core/Json.h"

#include <string>

namespace eng {

void LineAndColumn(std::string_view text, size_t offset, int& line, int& column) {
    line = 1;
    column = 1;
    offset = std::min(offset, text.size());
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}

std::optional<Json> ParseJson(std::string_view text, std::string_view origin, std::string& error) {
    try {
        return Json::parse(text.begin(), text.end(), nullptr, true, /*ignore_comments=*/true);
    } catch (const Json::parse_error& e) {
        // e.byte counts from 1 and points at the last character read: the one at fault.
        int line = 0, column = 0;
        LineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0, line, column);
        std::string what = e.what();
        // Keep nlohmann's reason, drop its prefix and its own position text.
        if (size_t at = what.find("column "); at != std::string::npos) {
            if (size_t colon = what.find(": ", at); colon != std::string::npos) what = what.substr(colon + 2);
        } else if (size_t bracket = what.find("] "); bracket != std::string::npos) {
            what = what.substr(bracket + 2);
        }
        error = std::string(origin) + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + what;
        return std::nullopt;
    }
}

std::string JsonErrorText(const std::exception& e) {
    std::string what = e.what();
    if (what.rfind("[json.exception.", 0) == 0)
        if (size_t end = what.find("] "); end != std::string::npos) what.erase(0, end + 2);
    return what;
}

const char* JsonTypeName(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::object: return "object";
        case Json::value_t::array: return "array";
        case Json::value_t::string: return "string";
        case Json::value_t::boolean: return "boolean";
        case Json::value_t::binary: return "binary";
        case Json::value_t::discarded: return "discarded";
        default: return "number";
    }
}

void to_json(Json& j, const Color& c) { j = Json::array({c.r, c.g, c.b, c.a}); }

void from_json(const Json& j, Color& c) {
    if (j.is_string()) {
        Color parsed;
        if (!Color::TryFromHex(j.get<std::string>(), parsed))
            throw std::runtime_error("colour \"" + j.get<std::string>() + "\" is not #RRGGBB or #RRGGBBAA");
        c = parsed;
    } else if (j.is_array()) {
        if (j.size() != 3 && j.size() != 4) throw std::runtime_error("a colour array needs 3 or 4 numbers");
        c = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(), j.size() == 4 ? j.at(3).get<float>() : 1.0f};
    } else if (j.is_object()) {
        c = {j.value("r", 0.0f), j.value("g", 0.0f), j.value("b", 0.0f), j.value("a", 1.0f)};
    } else {
        throw std::runtime_error(std::string("a colour must be a string, an array or an object, not ") + JsonTypeName(j));
    }
}

}  // namespace eng
