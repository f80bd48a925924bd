#pragma once
// The per-voice clock both backends keep: seconds played in frame time, paused or not.
#include <cmath>

namespace eng {

struct VoiceClock {
    double elapsed = 0;  // seconds played since the start, loops included
    double length = 0;   // the clip's length in seconds
    bool loop = false;
    bool paused = false;  // paused on its own (not by the app-wide hold)

    void Advance(double seconds) {
        if (!paused) elapsed += seconds;
    }
    // A voice that does not loop ends when its clip has played through. The microsecond of slack
    // absorbs float frame deltas summing to just under a float length (3 x 0.1f < 0.3f).
    bool RanOut() const { return !loop && elapsed >= length - 1e-6; }
    float Time() const {
        if (length <= 0) return 0;
        if (loop) return static_cast<float>(std::fmod(elapsed, length));
        return static_cast<float>(elapsed < length ? elapsed : length);
    }
};

}  // namespace eng
