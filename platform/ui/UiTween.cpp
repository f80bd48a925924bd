/*
 * Wraps a getter and a setter for one UI value in a tween, sets the component as its target and
 * links it to the component's lifetime. The lambdas capture a pointer by value, because they are
 * called after the function has returned.
 */
#include "platform/ui/UiTween.h"

#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"

namespace eng {

// The raw pointers in the lambdas are safe: the link stops the tween before its owner is freed.

TweenHandle UiTween::Fade(CanvasGroup& group, float alpha, float duration) {
    CanvasGroup* g = &group;
    return Tween::To<float>([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, alpha, duration)
        .SetTarget(g)
        .SetLink(group);
}

TweenHandle UiTween::Fade(Graphic& graphic, float alpha, float duration) {
    Graphic* g = &graphic;
    return Tween::To<float>([g] { return g->color.a; }, [g](float a) { g->color.a = a; }, alpha, duration)
        .SetTarget(g)
        .SetLink(graphic);
}

// Writes the whole colour, alpha included, so the target's alpha counts as well. Running it
// together with Fade on the same graphic makes both write color.a.
TweenHandle UiTween::Tint(Graphic& graphic, Color color, float duration) {
    Graphic* g = &graphic;
    return Tween::To<Color>([g] { return g->color; }, [g](Color c) { g->color = c; }, color, duration)
        .SetTarget(g)
        .SetLink(graphic);
}

TweenHandle UiTween::Fill(Image& image, float fillAmount, float duration) {
    Image* i = &image;
    return Tween::To<float>([i] { return i->fillAmount; }, [i](float f) { i->fillAmount = f; }, fillAmount, duration)
        .SetTarget(i)
        .SetLink(image);
}

}  // namespace eng
