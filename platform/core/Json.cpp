/*
 * Parses JSON text into a tree, turns failures into one-line messages with line and column, and
 * converts colours to and from JSON. ParseJson drives nlohmann's event parser with a TreeBuilder,
 * which passes the values on to the library's own builder and records a fault instead of throwing;
 * LineAndColumn then translates the recorded position. The colour functions are found by nlohmann
 * through argument-dependent lookup, and from_json reports bad input by throwing.
 */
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

namespace {

// nlohmann's own tree builder, keeping the place and text of the first fault: its exceptions
// carry a position only for syntax errors, and a number too large for a double ("1e999") is
// thrown as out_of_range, which a caller catching parse errors would let through.
class TreeBuilder {
public:
    explicit TreeBuilder(Json& root) : dom_(root, /*allow_exceptions=*/false) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const std::string& s) { return dom_.number_float(v, s); }
    bool string(std::string& v) { return dom_.string(v); }
    bool binary(Json::binary_t& v) { return dom_.binary(v); }
    bool start_object(std::size_t n) { return dom_.start_object(n); }
    bool key(std::string& v) { return dom_.key(v); }
    bool end_object() { return dom_.end_object(); }
    bool start_array(std::size_t n) { return dom_.start_array(n); }
    bool end_array() { return dom_.end_array(); }
    // A template because the exception type varies with the fault: parse_error for bad syntax,
    // out_of_range for a number too large. Returning false ends the parse.
    template <class Exception>
    bool parse_error(std::size_t position, const std::string&, const Exception& e) {
        position_ = position;
        what_ = e.what();
        return false;
    }

    std::size_t position() const { return position_; }
    const std::string& what() const { return what_; }

private:
    // Writes into the caller's root by reference, so root must outlive the builder.
    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    std::size_t position_ = 0;
    std::string what_;
};

}  // namespace

std::optional<Json> ParseJson(std::string_view text, std::string_view origin, std::string& error) {
    Json root;
    TreeBuilder builder(root);
    if (Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json, /*strict=*/true,
                        /*ignore_comments=*/true))
        return root;
    // The position counts from 1 and points at the last character read: the one at fault.
    int line = 0, column = 0;
    // Position 5 becomes offset 4; position 0 stays 0, since subtracting from an unsigned zero
    // would wrap round to a huge offset.
    LineAndColumn(text, builder.position() > 0 ? builder.position() - 1 : 0, line, column);
    std::string what = builder.what();
    // Keep nlohmann's reason, drop its prefix and its own position text.
    if (size_t at = what.find("column "); at != std::string::npos) {
        if (size_t colon = what.find(": ", at); colon != std::string::npos) what = what.substr(colon + 2);
    } else if (size_t bracket = what.find("] "); bracket != std::string::npos) {
        what = what.substr(bracket + 2);
    }
    error = std::string(origin) + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + what;
    return std::nullopt;
}

std::string JsonErrorText(const std::exception& e) {
    std::string what = e.what();
    // Cuts only when the text starts with nlohmann's prefix, so messages from other exceptions,
    // such as those thrown by from_json below, pass unchanged.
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
        // Covers nlohmann's three number kinds: signed, unsigned and floating point.
        default: return "number";
    }
}

void to_json(Json& j, const Color& c) { j = Json::array({c.r, c.g, c.b, c.a}); }

void from_json(const Json& j, Color& c) {
    if (j.is_string()) {
        Color parsed;
        // Parsed into a temporary, so c keeps its old value when the string is malformed.
        if (!Color::TryFromHex(j.get<std::string>(), parsed))
            throw std::runtime_error("colour \"" + j.get<std::string>() + "\" is not #RRGGBB or #RRGGBBAA");
        c = parsed;
    } else if (j.is_array()) {
        if (j.size() != 3 && j.size() != 4) throw std::runtime_error("a colour array needs 3 or 4 numbers");
        // Three numbers mean opaque: [1, 0, 0] becomes (1, 0, 0, 1). An element that is not a
        // number makes get<float> throw nlohmann's type error.
        c = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(), j.size() == 4 ? j.at(3).get<float>() : 1.0f};
    } else if (j.is_object()) {
        // Absent channels default to 0 and absent alpha to 1, so {"g": 1} is opaque green and {}
        // is opaque black.
        c = {j.value("r", 0.0f), j.value("g", 0.0f), j.value("b", 0.0f), j.value("a", 1.0f)};
    } else {
        throw std::runtime_error(std::string("a colour must be a string, an array or an object, not ") + JsonTypeName(j));
    }
}

}  // namespace eng
