/*
 * Turns keyframes into a continuous value. ComputeSlopes stores a slope pair in each key and
 * Evaluate only reads them, so ComputeSlopes has to run again after keys are edited and before the
 * next Evaluate.
 */
#include "platform/render/AnimationClip.h"

#include <algorithm>

namespace eng {

void AnimationClip::Curve::ComputeSlopes() {
    const size_t n = keys.size();
    for (size_t i = 0; i < n; ++i) {
        Keyframe& k = keys[i];
        // Strictly increasing key times keep these divisions away from zero.
        const float before = i > 0 ? (k.value - keys[i - 1].value) / (k.time - keys[i - 1].time) : 0.0f;
        const float after = i + 1 < n ? (keys[i + 1].value - k.value) / (keys[i + 1].time - k.time) : 0.0f;
        if (k.tangent == TangentMode::Linear) {
            k.inSlope = i > 0 ? before : after;
            k.outSlope = i + 1 < n ? after : before;
        } else if (i == 0 || i + 1 == n) {
            k.inSlope = k.outSlope = 0;  // eases in and out at the ends
        } else {
            // Keys (0, 0), (1, 3), (4, 6) give the middle one 6 / 4 = 1.5, between its side slopes
            // 3 and 1.
            const float through = (keys[i + 1].value - keys[i - 1].value) / (keys[i + 1].time - keys[i - 1].time);
            k.inSlope = k.outSlope = through;
        }
    }
}

float AnimationClip::Curve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The returns above leave time strictly inside the key range, so next is neither begin nor
    // end.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    // Slopes are per second while s runs 0..1, hence the factor span on them below.
    const float span = b.time - a.time;
    const float s = (time - a.time) / span;
    const float s2 = s * s, s3 = s2 * s;
    // Cubic Hermite; with both slopes equal to the chord it is exactly the straight line.
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * span * a.outSlope + (-2 * s3 + 3 * s2) * b.value +
           (s3 - s2) * span * b.inSlope;
}

}  // namespace eng
