/*
 * Scrolls by setting the content's anchored y, from 0 at its top to maxScroll() at its bottom. A
 * drag moves it by each pointer delta and notes the speed; after release, Update glides on with
 * that speed. Both go through SetScroll, which clamps to the range.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace eng {

HEAP_COMPONENT(ScrollRect);

void ScrollRect::Reflect(Reflector& r) {
    r.Ref("content", &ScrollRect::content);
    r.Ref("viewport", &ScrollRect::viewport);
    r.Field("inertia", &ScrollRect::inertia);
    r.Field("decelerationRate", &ScrollRect::decelerationRate);
}

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

float ScrollRect::scroll() const {
    const RectTransform* c = content.Get();
    return c ? c->anchoredPosition().y : 0.0f;
}

float ScrollRect::maxScroll() const {
    const RectTransform* c = content.Get();
    const RectTransform* v = Viewport();
    if (!c || !v) return 0.0f;
    // Content shorter than the viewport gives 0, so it stays at the top.
    return std::max(0.0f, c->rect().height - v->rect().height);
}

void ScrollRect::SetScroll(float units) {
    RectTransform* c = content.Get();
    if (!c) return;
    const Vec2 p = c->anchoredPosition();
    c->SetAnchoredPosition({p.x, std::clamp(units, 0.0f, maxScroll())});
}

float ScrollRect::UnitsPerPixel() const {
    const RectTransform* v = Viewport();
    Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
    if (!v || !canvas) return 1.0f;
    Vec3 corners[4];
    v->GetWorldCorners(corners);
    Canvas* root = canvas->rootCanvas();
    // Left corners, top minus bottom: a viewport 400 units high covering 800 pixels gives 0.5
    // units per pixel.
    const float pixels = root->WorldToScreen(corners[1]).y - root->WorldToScreen(corners[0]).y;
    return pixels > 0 ? v->rect().height / pixels : 1.0f;
}

void ScrollRect::OnBeginDrag(PointerEventData&) {
    dragging_ = true;
    // A new drag cancels a glide still running.
    velocity_ = 0;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    // Dragging up pulls the text up: what lies further down comes into view.
    const float units = e.delta.y * UnitsPerPixel();
    SetScroll(scroll() + units);
    const float dt = Time::unscaledDeltaTime();
    if (dt > 0) velocity_ = units / dt;
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
    if (!inertia) velocity_ = 0;
}

void ScrollRect::Update() {
    if (dragging_ || velocity_ == 0) return;
    const float dt = Time::unscaledDeltaTime();
    SetScroll(scroll() + velocity_ * dt);
    // The power of dt makes the slowdown independent of the frame rate: at 0.135, half a second
    // leaves about 0.37 of the speed.
    velocity_ *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
    // Reaching either end stops the glide, as does a speed under one unit per second, which decay
    // alone would never bring to zero.
    if (std::fabs(velocity_) < 1.0f || scroll() <= 0.0f || scroll() >= maxScroll()) velocity_ = 0;
}

}  // namespace eng
