#pragma once
// JSON helpers shared by templates, configuration records and other modules: parsing that
// reports the line and column of a fault, and nlohmann conversions for the math types
// (vectors and colours as arrays; a colour may also be "#RRGGBB[AA]").
#include "platform/core/Math.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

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

// --- whole numbers ---
// nlohmann cuts a fraction off when it reads a number into an integer, and converts a number
// outside the integer's range with undefined behaviour. FitsWhole<T> tells whether `value` is a
// whole number that T (an integer or enum type, or a std::vector of one) holds; values of other
// JSON types pass, since their own conversion reports them.
template <class T>
bool FitsWhole(const Json& value);
// "must be a whole number from <min> to <max>" for T, or for its elements when it is a vector.
template <class T>
std::string WholeNumberText();

// --- math types ---
void to_json(Json& j, const Color& c);
void from_json(const Json& j, Color& c);  // [r,g,b] / [r,g,b,a] / "#RRGGBB[AA]" / {"r":..}

namespace detail {
template <class T>
struct WholeOf {
    using type = T;
};
template <class T>
    requires std::is_enum_v<T>
struct WholeOf<T> {
    using type = std::underlying_type_t<T>;
};
template <class E, class A>
struct WholeOf<std::vector<E, A>> {
    using type = typename WholeOf<E>::type;
};
template <class T>
inline constexpr bool kIsVector = false;
template <class E, class A>
inline constexpr bool kIsVector<std::vector<E, A>> = true;
}  // namespace detail

template <class T>
bool FitsWhole(const Json& value) {
    using I = typename detail::WholeOf<T>::type;
    if constexpr (detail::kIsVector<T>) {
        if (!value.is_array()) return true;
        for (const Json& item : value)
            if (!FitsWhole<typename T::value_type>(item)) return false;
        return true;
    } else if constexpr (!std::is_integral_v<I> || std::is_same_v<I, bool>) {
        return true;
    } else {
        using Limits = std::numeric_limits<I>;
        if (value.is_number_unsigned()) return value.get<uint64_t>() <= static_cast<uint64_t>(Limits::max());
        if (value.is_number_integer()) {
            const int64_t n = value.get<int64_t>();
            if constexpr (std::is_signed_v<I>) return n >= static_cast<int64_t>(Limits::min()) && n <= static_cast<int64_t>(Limits::max());
            else return n >= 0 && static_cast<uint64_t>(n) <= static_cast<uint64_t>(Limits::max());
        }
        if (value.is_number_float()) {
            const double d = value.get<double>();
            // 2^digits is exact as a double; the largest value is one below it.
            const double above = std::ldexp(1.0, Limits::digits);
            return std::isfinite(d) && d == std::trunc(d) && d >= static_cast<double>(Limits::min()) && d < above;
        }
        return true;
    }
}

template <class T>
std::string WholeNumberText() {
    using I = typename detail::WholeOf<T>::type;
    if constexpr (std::is_integral_v<I> && !std::is_same_v<I, bool>)
        return "must be a whole number from " + std::to_string(std::numeric_limits<I>::min()) + " to " +
               std::to_string(std::numeric_limits<I>::max());
    else
        return "must be a whole number";
}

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
