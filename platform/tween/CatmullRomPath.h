#pragma once
// A Catmull-Rom curve through a list of points, walked at constant speed: Evaluate(0.9) is the
// point nine tenths of the way along the curve's length. Path tweens use it; it is also usable
// on its own (previews, tests).
#include "platform/core/Math.h"

#include <span>
#include <vector>

namespace eng {

class CatmullRomPath {
public:
    // --- building ---
    // Passes through every point in order. `resolution` is the number of samples per segment
    // used to measure length (higher: steadier speed). Fewer than two points make a still path.
    // Reuses its buffers, so rebuilding a path of the same size does not allocate.
    void Build(std::span<const Vec3> points, int resolution = 10);
    void Clear();

    // --- reading ---
    // The point at `fraction` (clamped to [0, 1]) of the curve's length.
    Vec3 Evaluate(float fraction) const;
    // The point at parameter u within segment `segment` (u in [0, 1]), not length-corrected.
    Vec3 SegmentPoint(int segment, float u) const;
    float Length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }
    int SegmentCount() const { return points_.size() < 2 ? 0 : static_cast<int>(points_.size()) - 1; }
    const std::vector<Vec3>& Points() const { return points_; }

private:
    std::vector<Vec3> points_;
    // Cumulative length at each sample: entry k is the length up to sample k (entry 0 is 0).
    std::vector<float> lengths_;
    int resolution_ = 10;
};

}  // namespace eng
