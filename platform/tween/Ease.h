#pragma once
// Easing curves: map a tween's progress t in [0, 1] to the eased fraction of the change. Every
// curve gives exactly 0 at 0 and 1 at 1; Back and Elastic overshoot in between.
#include <string_view>

namespace eng {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// The count of curves, for walking all of them.
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;
// How far Back curves pull past their ends unless a tween sets another value.
inline constexpr float kDefaultOvershoot = 1.70158f;

// --- evaluating ---
// The eased fraction at progress t (clamped to [0, 1]). `overshoot` only shapes the Back curves.
float EaseValue(Ease ease, float t, float overshoot = kDefaultOvershoot);
// "OutQuad" and so on, for messages.
std::string_view EaseName(Ease ease);

}  // namespace eng
