/*
 * Computes the mask's bounding box on the screen afresh at each call, and reports graphics as
 * changed when a mask is enabled, disabled or destroyed.
 */
#include "platform/ui/RectMask.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTree_internal.h"

namespace eng {

HEAP_COMPONENT(RectMask);

RectMask::~RectMask() { ui_internal::MarkGraphicsChanged(); }
void RectMask::OnEnable() { ui_internal::MarkGraphicsChanged(); }
void RectMask::OnDisable() { ui_internal::MarkGraphicsChanged(); }

void RectMask::Awake() {
    if (!gameObject()->GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

Rect RectMask::ScreenRect() const {
    const RectTransform* rt = gameObject()->GetComponent<RectTransform>();
    Canvas* c = gameObject()->GetComponentInParent<Canvas>();
    if (!rt || !c) return {};
    Vec3 corners[4];
    rt->GetWorldCorners(corners);
    // Starts inside out, so the first corner replaces both limits. Corners spanning (10, 20) to
    // (110, 70) end as x 10, y 20, width 100, height 50.
    Vec2 lo{1e30f}, hi{-1e30f};
    for (const Vec3& w : corners) {
        const Vec2 s = c->rootCanvas()->WorldToScreen(w);
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace eng
