/*
 * Implements the colour, box, rectangle and rotation helpers as functions without shared state.
 * Boxes are stored as centre and half size, so growing one goes through its min and max corners
 * and back by way of SetMinMax. Rotations are built from degrees and can be read back with
 * ToEuler, which undoes the axis order that Euler composes.
 */
#include "platform/core/Math.h"

#include <glm/gtc/matrix_transform.hpp>

namespace eng {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

float Normalize360(float deg) {
    float d = std::fmod(deg, 360.0f);
    if (d < 0) d += 360.0f;
    // fmod of a tiny negative can round to exactly 360
    return d >= 360.0f ? 0.0f : d;
}

}  // namespace

bool Color::TryFromHex(std::string_view hex, Color& out) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8) return false;
    float channels[4] = {0, 0, 0, 1};
    // Six digits run the loop three times and leave alpha at 1; eight also fill alpha. For
    // "#FF8000" the second pair is 8 * 16 + 0 = 128, or about 0.502.
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // Written after the last digit has passed, so a bad digit leaves out alone; FromHex relies on
    // this to keep its black.
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

Color Color::FromHex(std::string_view hex) {
    Color c = Black();
    TryFromHex(hex, c);
    return c;
}

Color Color::Lerp(Color a, Color b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

void Bounds::SetMinMax(Vec3 mn, Vec3 mx) {
    extents = (mx - mn) * 0.5f;
    center = mn + extents;
}

void Bounds::Encapsulate(Vec3 point) { SetMinMax(glm::min(min(), point), glm::max(max(), point)); }

void Bounds::Encapsulate(const Bounds& other) {
    SetMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
}

bool Bounds::Contains(Vec3 p) const {
    Vec3 mn = min(), mx = max();
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    Vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

bool Rect::Overlaps(const Rect& o) const {
    // Strict comparisons: rectangles that only share an edge do not overlap, whereas
    // Bounds::Intersects counts touching faces.
    return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
}

namespace Mathf {
float DeltaAngle(float current, float target) {
    // From 350 to 10 the raw difference is -340, which Repeat wraps to 20; from 10 to 350 it is
    // 340, which becomes -20.
    float d = Repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
}  // namespace Mathf

namespace Rotation {

Quat Identity() { return Quat(1, 0, 0, 0); }

Quat AngleAxis(float degrees, Vec3 axis) { return glm::angleAxis(degrees * Mathf::kDeg2Rad, glm::normalize(axis)); }

// Unity applies Z, then X, then Y: q = qy * qx * qz.
Quat Euler(Vec3 d) {
    Quat qx = glm::angleAxis(d.x * Mathf::kDeg2Rad, Vec3(1, 0, 0));
    Quat qy = glm::angleAxis(d.y * Mathf::kDeg2Rad, Vec3(0, 1, 0));
    Quat qz = glm::angleAxis(d.z * Mathf::kDeg2Rad, Vec3(0, 0, 1));
    return qy * qx * qz;
}

Vec3 ToEuler(const Quat& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm is column-major: m[col][row]. For R = Ry Rx Rz, R(1,2) = -sin x.
    float r12 = m[2][1];
    // Rounding can push the sine just past 1, where asin would give NaN.
    float x = std::asin(Mathf::Clamp(-r12, -1.0f, 1.0f));
    float y, z;
    // Beyond about 89.2 degrees of x, the entries read by these atan2 calls shrink towards zero,
    // and y and z turn about nearly the same axis.
    if (std::fabs(r12) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put all of the remaining turn into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Normalize360(x * Mathf::kRad2Deg), Normalize360(y * Mathf::kRad2Deg), Normalize360(z * Mathf::kRad2Deg)};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    if (glm::length(forward) < 1e-6f) return Identity();
    Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    // With forward parallel to up the cross product vanishes, so world X stands in for up; looking
    // straight up then gives r = (0, 0, 1).
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(1, 0, 0), f);
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: local x, y, z axes in world
    return glm::normalize(glm::quat_cast(m));
}

}  // namespace Rotation
}  // namespace eng
