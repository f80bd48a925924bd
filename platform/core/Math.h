#pragma once
// Vector math for the engine and the game: glm types under short names, plus the few value
// types a scene needs (Color, Bounds, Rect) and Unity-style helpers (Mathf). Coordinates are
// Unity's: +Y up, +Z forward, angles in degrees wherever a method says "Euler".
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>  // glm vectors are not zero-initialised: write Vec3{0} or Vec3(0)

#include <algorithm>
#include <cmath>
#include <string_view>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;  // glm stores w, x, y, z; construct with Quat(w, x, y, z)
using Mat4 = glm::mat4;

// --- colour: linear floats 0..1 ---
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    // "#RRGGBB" or "#RRGGBBAA" (the '#' is optional); opaque black when the text is malformed.
    static Color FromHex(std::string_view hex);
    // Parses like FromHex; false (and `out` untouched) when the text is malformed.
    static bool TryFromHex(std::string_view hex, Color& out);
    static Color Lerp(Color a, Color b, float t);

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    Vec4 ToVec4() const { return {r, g, b, a}; }
    friend bool operator==(const Color&, const Color&) = default;
};

// --- axis-aligned box ---
struct Bounds {
    Vec3 center{0};
    Vec3 extents{0};  // half the size

    Bounds() = default;
    Bounds(Vec3 c, Vec3 size) : center(c), extents(size * 0.5f) {}

    Vec3 size() const { return extents * 2.0f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    void SetMinMax(Vec3 mn, Vec3 mx);
    // Grows to hold the point or the other box.
    void Encapsulate(Vec3 point);
    void Encapsulate(const Bounds& other);
    // Inclusive of the faces.
    bool Contains(Vec3 point) const;
    bool Intersects(const Bounds& other) const;
};

// --- 2D rectangle: origin at x, y; pixels or any unit ---
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vec2 size() const { return {width, height}; }
    // Min edges inclusive, max edges exclusive (Unity's rule).
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool Overlaps(const Rect& o) const;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// --- scalar helpers ---
namespace Mathf {
inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
// Shortest signed difference of two angles in degrees, in [-180, 180].
float DeltaAngle(float current, float target);
// Repeats t in [0, length).
float Repeat(float t, float length);
}  // namespace Mathf

// --- rotation helpers (degrees, Unity's Z-X-Y Euler order) ---
namespace Rotation {
Quat Euler(Vec3 degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }
// Angles in [0, 360), as Unity reports them.
Vec3 ToEuler(const Quat& q);
Quat AngleAxis(float degrees, Vec3 axis);
Quat LookRotation(Vec3 forward, Vec3 up = {0, 1, 0});
Quat Identity();
}  // namespace Rotation

}  // namespace eng
