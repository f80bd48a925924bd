/*
 * Checks the easing curves: their exact ends, known values in between, the symmetry of In and Out,
 * and overshoot. The loops cast integers to Ease, so they rely on the values running from 0 to
 * kEaseCount - 1 without gaps and on the order of the families.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace eng {
namespace {

TEST(Ease, EveryCurveIsZeroAtTheStartAndOneAtTheEnd) {
    for (int i = 0; i < kEaseCount; ++i) {
        const auto e = static_cast<Ease>(i);
        // The ends are compared exactly, so a tween that finishes lands on its end value and not a
        // rounding error beside it.
        EXPECT_EQ(EaseValue(e, 0.0f), 0.0f) << EaseName(e);
        EXPECT_EQ(EaseValue(e, 1.0f), 1.0f) << EaseName(e);
        // Out of range progress is clamped to the ends.
        EXPECT_EQ(EaseValue(e, -0.5f), 0.0f) << EaseName(e);
        EXPECT_EQ(EaseValue(e, 1.5f), 1.0f) << EaseName(e);
    }
}

TEST(Ease, MidpointsFollowTheNamedCurves) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // OutQuint at 0.5 is 1 - 0.5^5, or 31/32. InOutQuad at 0.25 is still in its first half, where
    // 2 * t * t gives 0.125. OutBounce reaches 1 for the first time at 1/2.75.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutQuint, 0.5f, 1.0f - 1.0f / 32.0f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(3.14159265f / 4.0f)},
        {Ease::InExpo, 0.5f, 1.0f / 32.0f},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutBounce, 0.5f, 0.5f},
    };
    for (const Case& c : cases) EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease);
}

TEST(Ease, OutCurvesMirrorTheirInCurves) {
    // Families come in In, Out, InOut order after Linear.
    for (int family = 1; family + 2 < kEaseCount; family += 3) {
        // An Out curve is its In curve turned half round: InQuad at 0.5 is 0.25, so OutQuad there
        // is 0.75.
        const auto in = static_cast<Ease>(family), out = static_cast<Ease>(family + 1);
        for (float t = 0.05f; t < 1.0f; t += 0.1f)
            EXPECT_NEAR(EaseValue(out, t), 1.0f - EaseValue(in, 1.0f - t), 1e-5f) << EaseName(out) << " at " << t;
    }
}

// Only the ends are held to 0 and 1. In between these curves leave that range, so code using
// EaseValue must accept results below 0 and above 1.
TEST(Ease, BackAndElasticOvershootTheirEnds) {
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);   // draws back before it goes
    EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.0f);  // overshoots, then settles
    EXPECT_GT(EaseValue(Ease::OutElastic, 0.15f), 1.0f);
    // A larger overshoot pulls further back.
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f, 3.0f), EaseValue(Ease::InBack, 0.2f));
}

}  // namespace
}  // namespace eng
