/*
 * Checks a curve through given points, read in two ways. SegmentPoint goes by the raw parameter of
 * one segment, while Evaluate goes by the share of the whole length, which gives even speed. Build
 * must come first and may be called again on the same path.
 */
#include "platform/tween/CatmullRomPath.h"

#include <gtest/gtest.h>

#include <vector>

namespace eng {
namespace {

TEST(CatmullRomPath, PassesThroughEveryPointInOrder) {
    const std::vector<Vec3> points = {{0, 0, 0}, {-40, 200, 5}, {-80, 0, 5}, {10, 10, 10}};
    CatmullRomPath path;
    path.Build(points);
    // Four points give three segments; segment s runs from point s to point s + 1.
    ASSERT_EQ(path.SegmentCount(), 3);
    for (int s = 0; s < 3; ++s) {
        EXPECT_NEAR(glm::distance(path.SegmentPoint(s, 0.0f), points[static_cast<size_t>(s)]), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::distance(path.SegmentPoint(s, 1.0f), points[static_cast<size_t>(s) + 1]), 0.0f, 1e-4f);
    }
    EXPECT_EQ(path.Evaluate(0.0f), points.front());
    EXPECT_EQ(path.Evaluate(1.0f), points.back());
}

TEST(CatmullRomPath, WalksAtEvenSpeedAlongItsLength) {
    // Segments of very different lengths: by parameter the speed would jump at each point.
    const std::vector<Vec3> points = {{0, 0, 0}, {1, 3, 0}, {9, 3, 0}, {10, 0, 0}};
    CatmullRomPath path;
    path.Build(points, 10);
    constexpr int kSamples = 40;
    // At even speed each of the 40 samples covers one fortieth of the length. The straight chord
    // stands in for the arc, which is close enough over so short a piece.
    const float step = path.Length() / kSamples;
    for (int k = 0; k < kSamples; ++k) {
        const float chord = glm::distance(path.Evaluate(static_cast<float>(k) / kSamples),
                                          path.Evaluate(static_cast<float>(k + 1) / kSamples));
        // Within what ten samples per segment can measure; by parameter it would be off by half.
        EXPECT_NEAR(chord, step, step * 0.06f) << "sample " << k;
    }
    const float byParameterShort = glm::distance(path.SegmentPoint(0, 0.0f), path.SegmentPoint(0, 0.1f));
    const float byParameterLong = glm::distance(path.SegmentPoint(1, 0.45f), path.SegmentPoint(1, 0.55f));
    // Both spans cover 0.1 of the parameter, but the middle segment joins points 8 apart and the
    // first only about 3.2, so equal parameter steps cover unequal distances.
    EXPECT_GT(byParameterLong, 1.5f * byParameterShort);
}

TEST(CatmullRomPath, FewerThanTwoPointsMakeAStillPath) {
    CatmullRomPath path;
    const std::vector<Vec3> one = {{3, 4, 5}};
    path.Build(one);
    EXPECT_EQ(path.Length(), 0.0f);
    EXPECT_EQ(path.Evaluate(0.5f), Vec3(3, 4, 5));
    // Building from no points must also drop the earlier point, or this would still give (3, 4,
    // 5).
    path.Build({});
    EXPECT_EQ(path.Evaluate(0.5f), Vec3(0.0f));
}

}  // namespace
}  // namespace eng
