/*
 * Measures a curve once and then looks points up by distance. Build samples each segment evenly in
 * its parameter and stores the running length; Evaluate searches that table, turns the distance
 * back into a segment and parameter, and lets SegmentPoint compute the position. The table and
 * resolution_ must come from the same Build.
 */
#include "platform/tween/CatmullRomPath.h"

#include <algorithm>

namespace eng {

void CatmullRomPath::Build(std::span<const Vec3> points, int resolution) {
    points_.assign(points.begin(), points.end());
    // At least 1, because Build and Evaluate both divide by it.
    resolution_ = std::max(1, resolution);
    // Emptied before the early return, so a path of fewer than two points has no table and
    // Evaluate treats it as still.
    lengths_.clear();
    const int segments = SegmentCount();
    if (segments == 0) return;
    lengths_.reserve(static_cast<size_t>(segments * resolution_ + 1));
    lengths_.push_back(0.0f);
    Vec3 previous = points_.front();
    float total = 0.0f;
    for (int s = 0; s < segments; ++s) {
        // k starts at 1 because u = 0 of a segment is the end of the one before, already recorded.
        for (int k = 1; k <= resolution_; ++k) {
            const Vec3 p = SegmentPoint(s, static_cast<float>(k) / static_cast<float>(resolution_));
            total += glm::length(p - previous);
            lengths_.push_back(total);
            previous = p;
        }
    }
}

void CatmullRomPath::Clear() {
    points_.clear();
    lengths_.clear();
}

Vec3 CatmullRomPath::SegmentPoint(int segment, float u) const {
    const int n = static_cast<int>(points_.size());
    if (n == 0) return Vec3{0.0f};
    if (n == 1) return points_[0];
    segment = std::clamp(segment, 0, n - 2);
    const Vec3& p1 = points_[static_cast<size_t>(segment)];
    const Vec3& p2 = points_[static_cast<size_t>(segment + 1)];
    // Open ends get a mirrored neighbour, so the curve leaves and arrives along its first and
    // last segments instead of bending towards a phantom point.
    const Vec3 p0 = segment > 0 ? points_[static_cast<size_t>(segment - 1)] : p1 + (p1 - p2);
    const Vec3 p3 = segment + 2 < n ? points_[static_cast<size_t>(segment + 2)] : p2 + (p2 - p1);
    const float u2 = u * u, u3 = u2 * u;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u3);
}

Vec3 CatmullRomPath::Evaluate(float fraction) const {
    if (points_.empty()) return Vec3{0.0f};
    if (lengths_.size() < 2 || Length() <= 0.0f) return fraction >= 1.0f ? points_.back() : points_.front();
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    if (fraction >= 1.0f) return points_.back();
    const float wanted = fraction * Length();
    // First sample at or beyond the wanted length; interpolate inside the sample step before it.
    const auto it = std::lower_bound(lengths_.begin() + 1, lengths_.end(), wanted);
    // The search starts at entry 1, so k - 1 is a valid index.
    const size_t k = static_cast<size_t>(it - lengths_.begin());
    const float a = lengths_[k - 1], b = lengths_[k];
    // The test avoids dividing by zero when a step has no length, as with repeated opening points
    // at fraction 0.
    const float within = b > a ? (wanted - a) / (b - a) : 0.0f;
    const float step = static_cast<float>(k - 1) + within;  // in sample steps from the start
    // With resolution 10, step 23.5 falls in segment 2 at u = 0.35. The min keeps a step rounded
    // up to the final sample in the last segment, at u = 1.
    const int segment = std::min(static_cast<int>(step) / resolution_, SegmentCount() - 1);
    const float u = (step - static_cast<float>(segment * resolution_)) / static_cast<float>(resolution_);
    return SegmentPoint(segment, u);
}

}  // namespace eng
