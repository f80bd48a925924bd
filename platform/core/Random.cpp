/*
 * Draws every number from one static xorshift state, which Next advances by one step per call. The
 * number of draws a method makes is part of a seeded run: adding or removing one shifts whatever
 * follows. Until InitState or SetState is called, the stream starts from fixed words.
 */
#include "platform/core/Random.h"

namespace eng {
namespace {

Random::State& S() {
    static Random::State s{{123456789u, 362436069u, 521288629u, 88675123u}};
    return s;
}

uint32_t Next() {
    auto& s = S().s;
    uint32_t t = s[0] ^ (s[0] << 11);
    s[0] = s[1];
    s[1] = s[2];
    s[2] = s[3];
    s[3] = s[3] ^ (s[3] >> 19) ^ t ^ (t >> 8);
    return s[3];
}

}  // namespace

void Random::InitState(uint32_t seed) {
    auto& s = S().s;
    s[0] = seed;
    for (int i = 1; i < 4; ++i) s[i] = 1812433253u * (s[i - 1] ^ (s[i - 1] >> 30)) + static_cast<uint32_t>(i);
    // xorshift128 must not start from all zeros
    if ((s[0] | s[1] | s[2] | s[3]) == 0) s[3] = 1;
}

Random::State Random::state() { return S(); }
void Random::SetState(const State& s) { S() = s; }

int Random::Range(int minInclusive, int maxExclusive) {
    // Returns without a draw, so an empty range leaves the stream where it was.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits because the span can exceed int: INT_MIN to INT_MAX is 4294967295.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(Next() % span));
}

// 23 bits fit a float exactly, so both 0 and 1 can come out.
float Random::value() { return static_cast<float>(Next() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu); }

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

Vec3 Random::onUnitSphere() {
    // Uniform on the sphere: z uniform in [-1, 1], angle uniform.
    float z = Range(-1.0f, 1.0f);
    float a = Range(0.0f, 2.0f * Mathf::kPi);
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

// Volume grows with the cube of the radius, so the cube root keeps points from crowding the
// centre.
Vec3 Random::insideUnitSphere() { return onUnitSphere() * std::cbrt(value()); }

Vec2 Random::insideUnitCircle() {
    float a = Range(0.0f, 2.0f * Mathf::kPi);
    float r = std::sqrt(value());
    return {r * std::cos(a), r * std::sin(a)};
}

Quat Random::rotation() {
    // Shoemake's uniform quaternion.
    float u1 = value(), u2 = Range(0.0f, 2.0f * Mathf::kPi), u3 = Range(0.0f, 2.0f * Mathf::kPi);
    float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return glm::normalize(Quat(b * std::cos(u3), a * std::sin(u2), a * std::cos(u2), b * std::sin(u3)));
}

}  // namespace eng
