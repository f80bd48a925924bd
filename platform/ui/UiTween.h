#pragma once
// One-line tweens of UI values over Tween::To: a canvas group's alpha, a graphic's alpha or
// colour (a Text's colour is its Graphic colour), an image's fill amount. Each is keyed to its
// component (Tween::KillTarget(&group) finds it) and stops silently once the component is
// destroyed, like a transform tween.
#include "platform/core/Math.h"
#include "platform/tween/TweenHandle.h"

namespace eng {

class CanvasGroup;
class Graphic;
class Image;

class UiTween {
public:
    // --- transparency ---
    static TweenHandle Fade(CanvasGroup& group, float alpha, float duration);
    // The colour's alpha only; red, green and blue stay free for others.
    static TweenHandle Fade(Graphic& graphic, float alpha, float duration);

    // --- colour ---
    static TweenHandle Tint(Graphic& graphic, Color color, float duration);

    // --- fill ---
    static TweenHandle Fill(Image& image, float fillAmount, float duration);
};

}  // namespace eng
