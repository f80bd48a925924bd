#pragma once
// The engine's random numbers (Unity's Random): one global xorshift128 stream, so that a headless
// run seeded with InitState(seed) repeats exactly. Game code draws only from here.
#include "platform/core/Math.h"

#include <cstdint>

namespace eng {

class Random {
public:
    // --- seeding ---
    static void InitState(uint32_t seed);
    struct State {
        uint32_t s[4];
    };
    static State state();
    static void SetState(const State& s);

    // --- drawing ---
    static int Range(int minInclusive, int maxExclusive);  // minInclusive when the range is empty
    static float Range(float minInclusive, float maxInclusive);
    static float value();  // [0, 1] inclusive
    static Vec3 insideUnitSphere();
    static Vec3 onUnitSphere();
    static Vec2 insideUnitCircle();
    static Quat rotation();  // uniformly random
};

}  // namespace eng
