/*
 * Sizes an element to a fixed ratio by pinning both anchors to the parent's middle and writing an
 * explicit size. The size is derived from the parent's rectangle on each run, so a parent resize
 * is picked up the next time Fit runs.
 */
#include "platform/ui/AspectRatioFitter.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace eng {

HEAP_COMPONENT(AspectRatioFitter);

void AspectRatioFitter::Reflect(Reflector& r) {
    r.Field("aspectMode", &AspectRatioFitter::aspectMode);
    r.Field("aspectRatio", &AspectRatioFitter::aspectRatio);
}

void AspectRatioFitter::Fit() {
    RectTransform* rt = rectTransform();
    if (!rt || aspectMode == AspectMode::None || aspectRatio <= 0) return;
    const Rect parent = rt->ParentRect();
    if (parent.width <= 0 || parent.height <= 0) return;
    // Wider than the ratio: fitting follows the height, enveloping the width.
    const bool wider = parent.width / parent.height > aspectRatio;
    // In a 200 by 100 parent with ratio 1, `wider` is true: FitInParent follows the height and
    // gives 100 by 100, EnvelopeParent follows the width and gives 200 by 200.
    const bool byHeight = wider == (aspectMode == AspectMode::FitInParent);
    const Vec2 size = byHeight ? Vec2{parent.height * aspectRatio, parent.height} : Vec2{parent.width, parent.width / aspectRatio};
    const Vec2 middle{0.5f, 0.5f};
    if (rt->anchorMin() == middle && rt->anchorMax() == middle && rt->sizeDelta() == size && rt->anchoredPosition() == Vec2{0.0f})
        return;
    rt->SetAnchorMin(middle);
    rt->SetAnchorMax(middle);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition({0, 0});
}

}  // namespace eng
