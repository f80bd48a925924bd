/*
 * Expresses the column in screen pixels as anchors, fractions of the screen, so no canvas scale is
 * needed.
 */
#include "platform/ui/SafeArea.h"

#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/RectTransform.h"

namespace eng {

HEAP_COMPONENT(SafeArea);

void SafeArea::Reflect(Reflector& r) { r.Field("maxAspect", &SafeArea::maxAspect); }

Rect SafeArea::ScreenRect(float maxAspect) {
    Rect safe = Screen::safeArea();
    if (maxAspect > 0 && safe.width > safe.height * maxAspect) {
        // A safe area of 2000 by 1000 with maxAspect 0.5 gives a column 500 wide, starting 750
        // pixels from the safe area's left edge.
        const float width = std::round(safe.height * maxAspect);
        safe.x += std::round((safe.width - width) * 0.5f);
        safe.width = width;
    }
    return safe;
}

void SafeArea::Fit() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const Rect r = ScreenRect(maxAspect);
    const Vec2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    const Vec2 anchorMin = Vec2{r.xMin(), r.yMin()} / screen, anchorMax = Vec2{r.xMax(), r.yMax()} / screen;
    // Each setter that changes something marks the layout, so leaving early keeps a repeated
    // SetLayout from asking for another pass.
    if (rt->anchorMin() == anchorMin && rt->anchorMax() == anchorMax && rt->sizeDelta() == Vec2{0.0f} &&
        rt->anchoredPosition() == Vec2{0.0f})
        return;
    rt->SetAnchorMin(anchorMin);
    rt->SetAnchorMax(anchorMax);
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
}

}  // namespace eng
