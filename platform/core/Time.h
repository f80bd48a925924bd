#pragma once
// Game time, read from the active World (zero when there is none). Game code takes time only
// from here: in fixed steps deltaTime() is the fixed delta, as in Unity.
#include "platform/core/Screen.h"  // Screen sizes travel with the clocks

#include <cstdint>

namespace eng {

class Time {
public:
    // --- this frame ---
    static float deltaTime();          // scaled seconds since the last frame
    static float unscaledDeltaTime();  // real seconds since the last frame (clamped)
    static float fixedDeltaTime();     // 0.02
    static int64_t frameCount();       // frames stepped so far; 1 during the first frame

    // --- since the start ---
    static float time();          // scaled seconds at the start of this frame
    static float unscaledTime();
    static double timeAsDouble();  // the same without float rounding, for long runs
    static float fixedTime();

    // --- settings ---
    static float timeScale();
    static void SetTimeScale(float scale);  // 0 pauses scaled time; routines on WaitForSeconds wait
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);  // the app's loop paces itself by this; -1: no cap
};

}  // namespace eng
