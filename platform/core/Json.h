#pragma once
// JSON helpers shared by templates, configuration records and other modules: parsing that
// reports the line and column of a fault, and nlohmann conversions for the math types
// (vectors and colours as arrays; a colour may also be "#RRGGBB[AA]").
#include "platform/core/Math.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

using Json = nlohmann::json;

// --- parsing ---
// Parses `text`; on failure returns nullopt and sets `error` to "<origin>:<line>:<column>: <what>".
std::optional<Json> ParseJson(std::string_view text, std::string_view origin, std::string& error);
// Line and column (both from 1) of a byte offset in `text`.
void LineAndColumn(std::string_view text, size_t offset, int& line, int& column);
// An exception's message without nlohmann's "[json.exception.type_error.302] " prefix.
std::string JsonErrorText(const std::exception& e);
// A short name of a value's JSON type ("number", "string", ...), for messages.
const char* JsonTypeName(const Json& value);

// --- math types ---
void to_json(Json& j, const Color& c);
void from_json(const Json& j, Color& c);  // [r,g,b] / [r,g,b,a] / "#RRGGBB[AA]" / {"r":..}

}  // namespace eng

namespace nlohmann {
template <>
struct adl_serializer<glm::vec2> {
    static void to_json(json& j, const glm::vec2& v) { j = json::array({v.x, v.y}); }
    static void from_json(const json& j, glm::vec2& v) { v = {j.at(0).get<float>(), j.at(1).get<float>()}; }
};
template <>
struct adl_serializer<glm::vec3> {
    static void to_json(json& j, const glm::vec3& v) { j = json::array({v.x, v.y, v.z}); }
    static void from_json(const json& j, glm::vec3& v) {
        v = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()};
    }
};
template <>
struct adl_serializer<glm::vec4> {
    static void to_json(json& j, const glm::vec4& v) { j = json::array({v.x, v.y, v.z, v.w}); }
    static void from_json(const json& j, glm::vec4& v) {
        v = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(), j.at(3).get<float>()};
    }
};
// Quaternions as [x, y, z, w] (Unity's order).
template <>
struct adl_serializer<glm::quat> {
    static void to_json(json& j, const glm::quat& q) { j = json::array({q.x, q.y, q.z, q.w}); }
    static void from_json(const json& j, glm::quat& q) {
        q = glm::quat(j.at(3).get<float>(), j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>());
    }
};
}  // namespace nlohmann
