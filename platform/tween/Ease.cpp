/*
 * Computes eased fractions with pure functions that keep no state. EaseValue settles the two ends
 * first and then picks a formula; the power curves share In, Out and InOut, and the three bounces
 * are all built from OutBounce. EaseName looks its text up by the enum's numeric value, so the
 * table and the enum must stay in the same order.
 */
#include "platform/tween/Ease.h"

#include <array>
#include <cmath>

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979323846f;

float OutBounce(float t) {
    // n equals d squared, so the first parabola reaches exactly 1 at t = 1/d. The later ones have
    // the same steepness, dip to 0.75, 0.9375 and 0.984375, and return to 1 where they end.
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        // Centres the arc: t now runs from -0.5/d to 0.5/d, which adds 0.25 at either end and 0 in
        // the middle.
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Polynomial curves of degree n share one shape.
float In(float t, int n) { return std::pow(t, static_cast<float>(n)); }
// In turned half round, 1 - In(1 - t): degree 2 at t = 0.5 gives 0.75 where In gives 0.25.
float Out(float t, int n) { return 1.0f - std::pow(1.0f - t, static_cast<float>(n)); }
float InOut(float t, int n) {
    // Scales the first half to end at 0.5, where the second half takes over: for degree 3, k is 4
    // and 4 * 0.125 = 0.5.
    const float k = std::pow(2.0f, static_cast<float>(n - 1));
    return t < 0.5f ? k * std::pow(t, static_cast<float>(n))
                    : 1.0f - std::pow(-2.0f * t + 2.0f, static_cast<float>(n)) / 2.0f;
}

}  // namespace

// The first test is negated so that a NaN t also returns 0 instead of passing through a curve.
float EaseValue(Ease ease, float t, float s) {
    // Exact ends whatever the curve's arithmetic does near them.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine: return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        case Ease::InQuad: return In(t, 2);
        case Ease::OutQuad: return Out(t, 2);
        case Ease::InOutQuad: return InOut(t, 2);
        case Ease::InCubic: return In(t, 3);
        case Ease::OutCubic: return Out(t, 3);
        case Ease::InOutCubic: return InOut(t, 3);
        case Ease::InQuart: return In(t, 4);
        case Ease::OutQuart: return Out(t, 4);
        case Ease::InOutQuart: return InOut(t, 4);
        case Ease::InQuint: return In(t, 5);
        case Ease::OutQuint: return Out(t, 5);
        case Ease::InOutQuint: return InOut(t, 5);
        // Near t = 0 this tends to 2^-10, about 0.001, not 0; the exact start comes from the early
        // return above.
        case Ease::InExpo: return std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                            : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                            : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;
        // The s term pulls the curve below zero first: with the default overshoot the lowest value
        // is about -0.1, near t = 0.42.
        case Ease::InBack: return (s + 1.0f) * t * t * t - s * t * t;
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + (s + 1.0f) * u * u * u + s * u * u;
        }
        case Ease::InOutBack: {
            // Each half is drawn at half height, so the pull is enlarged to keep the dip near
            // -0.1, as in InBack.
            const float c = s * 1.525f;
            return t < 0.5f ? (4.0f * t * t * ((c + 1.0f) * 2.0f * t - c)) / 2.0f
                            : (std::pow(2.0f * t - 2.0f, 2.0f) * ((c + 1.0f) * (t * 2.0f - 2.0f) + c) + 2.0f) / 2.0f;
        }
        case Ease::InElastic: {
            constexpr float c = 2.0f * kPi / 3.0f;
            return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * c);
        }
        case Ease::OutElastic: {
            // One swing lasts 0.3 of t. The 0.75 shift is a quarter swing, so the sine is -1 at t
            // = 0 and the curve starts from 0.
            constexpr float c = 2.0f * kPi / 3.0f;
            return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * c) + 1.0f;
        }
        case Ease::InOutElastic: {
            // At t = 0.5 the sine is -1 in both halves, so they meet at 0.5.
            constexpr float c = 2.0f * kPi / 4.5f;
            return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c)) / 2.0f
                            : (std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c)) / 2.0f + 1.0f;
        }
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value outside the enum, which then behaves as Linear.
    return t;
}

std::string_view EaseName(Ease ease) {
    static constexpr std::array<std::string_view, kEaseCount> kNames = {
        "Linear",    "InSine",     "OutSine",     "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
        "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",      "OutQuart",  "InOutQuart", "InQuint",
        "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",
        "InOutCirc", "InBack",     "OutBack",     "InOutBack",    "InElastic", "OutElastic", "InOutElastic",
        "InBounce",  "OutBounce",  "InOutBounce",
    };
    const int i = static_cast<int>(ease);
    // A value outside the enum gives "?" instead of reading past the table.
    return i >= 0 && i < kEaseCount ? kNames[static_cast<size_t>(i)] : std::string_view("?");
}

}  // namespace eng
