/*
 * Resizes the element's rectangle, axis by axis, to what it shows. Fit picks one source of size: a
 * Text first, then an Image, and only without either the rectangles of the direct children. An
 * axis whose mode is not PreferredSize keeps its size.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace eng {

HEAP_COMPONENT(ContentSizeFitter);

void ContentSizeFitter::Reflect(Reflector& r) {
    r.Field("horizontalFit", &ContentSizeFitter::horizontalFit);
    r.Field("verticalFit", &ContentSizeFitter::verticalFit);
}

namespace {
// The extent of the active children's rectangles in the parent's space: what a holder of
// laid-out elements needs to show them all.
Vec2 ChildrenExtent(const RectTransform& parent) {
    // The bounds start inside out, so the first child counted sets both, and with no child hi
    // stays below lo, which the return turns into zero.
    Vec2 lo{1e30f}, hi{-1e30f};
    const Transform& t = parent.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        const Transform* child = t.GetChild(i);
        // Inactive children and those without a RectTransform take up no room.
        const RectTransform* rt = child->gameObject()->activeSelf() ? child->gameObject()->GetComponent<RectTransform>() : nullptr;
        if (!rt) continue;
        const Rect r = rt->rect();
        // Only the child's position is added to its rectangle, not its rotation or scale. Children
        // spanning -50 to 50 and 70 to 170 give a width of 220.
        const Vec3 p = child->localPosition();
        lo = glm::min(lo, Vec2{p.x + r.xMin(), p.y + r.yMin()});
        hi = glm::max(hi, Vec2{p.x + r.xMax(), p.y + r.yMax()});
    }
    return hi.x < lo.x ? Vec2{0.0f} : hi - lo;
}
}  // namespace

void ContentSizeFitter::Fit() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const Text* text = GetComponent<Text>();
    const Image* image = GetComponent<Image>();
    using Axis = RectTransform::Axis;
    if (horizontalFit == FitMode::PreferredSize) {
        if (text) rt->SetSizeWithCurrentAnchors(Axis::Horizontal, text->preferredWidth());
        else if (image) rt->SetSizeWithCurrentAnchors(Axis::Horizontal, image->NativeSize().x);
        else rt->SetSizeWithCurrentAnchors(Axis::Horizontal, ChildrenExtent(*rt).x);
    }
    if (verticalFit == FitMode::PreferredSize) {
        if (text) rt->SetSizeWithCurrentAnchors(Axis::Vertical, text->preferredHeight());
        else if (image) rt->SetSizeWithCurrentAnchors(Axis::Vertical, image->NativeSize().y);
        else rt->SetSizeWithCurrentAnchors(Axis::Vertical, ChildrenExtent(*rt).y);
    }
}

}  // namespace eng
