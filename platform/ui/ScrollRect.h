#pragma once
// A vertical scroll view: a finger dragging over it moves its content (a child anchored at the
// viewport's top) up and down, from the content's top at the viewport's top to its bottom at
// the viewport's bottom, and a flick glides on, slowing down. The viewport is usually the
// element itself with a RectMask, so nothing shows outside it; it needs a raycast target (an
// Image) on it or under it to catch the finger.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"
#include "platform/ui/PointerEvents.h"

namespace eng {

class RectTransform;

class ScrollRect : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    static void Reflect(Reflector& r);

    // --- settings ---
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // none: this element
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the glide's speed left after a second

    // --- position ---
    // How far the content is scrolled down from its top, canvas units, 0 to maxScroll().
    float scroll() const;
    float maxScroll() const;
    void SetScroll(float units);

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void Update() override;

private:
    RectTransform* Viewport() const;
    // Canvas units of the content per screen pixel.
    float UnitsPerPixel() const;

    float velocity_ = 0;  // units per second, while gliding
    bool dragging_ = false;
};

}  // namespace eng
