/*
 * Turns anchors, pivot, size and offset into a local position and a rectangle, and reads the
 * offset back from that position. Place writes the local position and records the parent rectangle
 * it used; anchoredPosition() measures from that same record, so the offset survives a parent's
 * resize until ApplyLayout places the element again. Sizes are computed on demand, up through the
 * parents to the root canvas.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiTree_internal.h"

namespace eng {

HEAP_COMPONENT(RectTransform);

void RectTransform::Reflect(Reflector& r) {
    r.Field("anchorMin", &RectTransform::anchorMin_);
    r.Field("anchorMax", &RectTransform::anchorMax_);
    r.Field("pivot", &RectTransform::pivot_);
    r.Field("anchoredPosition", &RectTransform::anchoredPosition_);
    r.Field("sizeDelta", &RectTransform::sizeDelta_);
}

RectTransform::RectTransform() { ui_internal::MarkRectsChanged(); }
RectTransform::~RectTransform() { ui_internal::MarkRectsChanged(); }

RectTransform::Links RectTransform::links() const {
    const uint64_t seen[3] = {Transform::hierarchyChanges(), ui_internal::CanvasChanges(), ui_internal::RectsChanged()};
    // Prototypes are not cached: they may be built off the main thread.
    const bool live = gameObject()->world() != nullptr;
    // All three counters must match: with one out of date, links_ could point at a parent or
    // canvas that is gone.
    if (live && seen[0] == linksSeen_[0] && seen[1] == linksSeen_[1] && seen[2] == linksSeen_[2]) return links_;
    Links l;
    if (Transform* p = transform().parent()) l.parent = p->gameObject()->GetComponent<RectTransform>();
    l.canvas = gameObject()->GetComponent<Canvas>();
    if (live) {
        links_ = l;
        for (int i = 0; i < 3; ++i) linksSeen_[i] = seen[i];
    }
    return l;
}

bool RectTransform::isCanvasRoot() const {
    const Canvas* c = links().canvas;
    return c && c->isRootCanvas();
}

void RectTransform::Awake() {
    // Makes ApplyLayout place the element from the serialized offset instead of reading an offset
    // back from the local position.
    applied_ = false;
    ApplyLayout();
    SetLayoutDirty();
}

void RectTransform::SetLayoutDirty() {
    // Prototypes are never laid out (and may be built off the main thread).
    if (!gameObject()->world()) return;
    const uint64_t seen[2] = {Transform::hierarchyChanges(), ui_internal::CanvasChanges()};
    if (seen[0] != rootSeen_[0] || seen[1] != rootSeen_[1]) {
        // Inactive objects count: an element changed while away is laid out when it comes back.
        layoutRoot_ = nullptr;
        // The search starts at this object, so an element that carries a Canvas uses its own.
        // Finding none is remembered too, until a counter moves.
        for (Transform* t = &transform(); t; t = t->parent())
            if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) {
                layoutRoot_ = c->rootCanvas();
                break;
            }
        rootSeen_[0] = seen[0];
        rootSeen_[1] = seen[1];
    }
    if (layoutRoot_) ui_internal::MarkLayoutChanged(*layoutRoot_);
}

void RectTransform::OnEnable() { SetLayoutDirty(); }
void RectTransform::OnDisable() { SetLayoutDirty(); }

void RectTransform::OnCopied(const Component& original) {
    const auto& o = static_cast<const RectTransform&>(original);
    // The serialized field can lag behind moves made through the Transform, and Awake places from
    // that field, so the current offset is stored in it.
    if (o.applied_) anchoredPosition_ = o.anchoredPosition();
}

RectTransform* RectTransform::parentRect() const { return links().parent; }

Rect RectTransform::ParentRect() const {
    RectTransform* p = parentRect();
    return p ? p->rect() : Rect{};
}

Vec2 RectTransform::AnchorReference(const Rect& pr) const {
    // The pivot picks the point between the anchors: anchors 0 and 1 with pivot 0.5 give 0.5,
    // which in a parent with x -200 and width 400 is 0.
    const Vec2 a{Mathf::LerpUnclamped(anchorMin_.x, anchorMax_.x, pivot_.x),
                 Mathf::LerpUnclamped(anchorMin_.y, anchorMax_.y, pivot_.y)};
    return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

Rect RectTransform::rect() const {
    Vec2 size;
    if (isCanvasRoot()) {
        size = links().canvas->canvasSize();
    } else {
        const Rect pr = ParentRect();
        // A parent 400 wide with anchors 0.25 and 0.75 and a delta of 20 gives 200 + 20 = 220.
        // Equal anchors leave the delta as the whole size.
        size = Vec2{pr.width * (anchorMax_.x - anchorMin_.x), pr.height * (anchorMax_.y - anchorMin_.y)} + sizeDelta_;
    }
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vec2 RectTransform::anchoredPosition() const {
    const Vec3 lp = transform().localPosition();
    // Measuring from the current parent rectangle after a resize would mistake the parent's change
    // for a move of the element.
    return Vec2{lp.x, lp.y} - AnchorReference(applied_ ? appliedParent_ : ParentRect());
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    // The parent must match as well: after a resize the same offset means a different local
    // position.
    if (applied_ && v == anchoredPosition() && ParentRect() == appliedParent_) {
        anchoredPosition_ = v;
        return;
    }
    Place(v);
    SetLayoutDirty();
}

void RectTransform::Place(Vec2 v) {
    anchoredPosition_ = v;
    const Rect pr = ParentRect();
    const Vec2 p = AnchorReference(pr) + v;
    const Vec3 lp = transform().localPosition();
    transform().SetLocalPosition({p.x, p.y, lp.z});
    appliedParent_ = pr;
    applied_ = true;
}

void RectTransform::SetAnchorMin(Vec2 v) {
    if (v == anchorMin_) return;
    // Read before the anchor changes, because the reference point depends on it. The offset is
    // what stays, so Place may move the element. SetAnchorMax and SetPivot rely on the same order.
    const Vec2 ap = anchoredPosition();
    anchorMin_ = v;
    Place(ap);
    SetLayoutDirty();
}

void RectTransform::SetAnchorMax(Vec2 v) {
    if (v == anchorMax_) return;
    const Vec2 ap = anchoredPosition();
    anchorMax_ = v;
    Place(ap);
    SetLayoutDirty();
}

void RectTransform::SetPivot(Vec2 v) {
    if (v == pivot_) return;
    const Vec2 ap = anchoredPosition();
    pivot_ = v;
    // With equal anchors the position stays and the rectangle shifts around it; with stretched
    // anchors the reference point moves along with the pivot.
    Place(ap);
    SetLayoutDirty();
}

void RectTransform::SetSizeDelta(Vec2 v) {
    if (v == sizeDelta_) return;
    // No Place here: the element's own position does not depend on its size, though its children's
    // may.
    sizeDelta_ = v;
    SetLayoutDirty();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Rect pr = ParentRect();
    const int i = axis == Axis::Horizontal ? 0 : 1;
    const float parentSize = i == 0 ? pr.width : pr.height;
    Vec2 delta = sizeDelta_;
    // The inverse of rect(): a size of 300 in a parent 400 wide with anchors 0 and 0.5 needs a
    // delta of 300 - 200 = 100.
    delta[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(delta);
}

void RectTransform::GetWorldCorners(Vec3 corners[4]) const {
    const Rect r = rect();
    const Transform& t = transform();
    corners[0] = t.TransformPoint({r.xMin(), r.yMin(), 0});
    corners[1] = t.TransformPoint({r.xMin(), r.yMax(), 0});
    corners[2] = t.TransformPoint({r.xMax(), r.yMax(), 0});
    corners[3] = t.TransformPoint({r.xMax(), r.yMin(), 0});
}

void RectTransform::ApplyLayout() {
    if (isCanvasRoot()) return;
    const Rect pr = ParentRect();
    if (!applied_) {
        Place(anchoredPosition_);
        return;
    }
    anchoredPosition_ = anchoredPosition();  // follows moves made through the Transform
    // With both anchors at 1 and an offset of -50, a centred parent growing from 400 to 600 wide
    // moves local x from 150 to 250.
    if (!(pr == appliedParent_)) Place(anchoredPosition_);
}

}  // namespace eng
