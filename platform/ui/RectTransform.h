#pragma once
// The rectangle of a UI element, beside its Transform: anchors in the parent's rectangle, a
// pivot, an anchored position and a size delta, as in Unity. The Transform's local position
// stays the truth for where the element is (tweens move it); the anchored position is derived
// from it and re-applied when the parent's rectangle changes size (a new screen shape).
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"

namespace eng {

class Canvas;

class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    static void Reflect(Reflector& r);
    RectTransform();
    ~RectTransform() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // A copy of a live element starts from where the original is now.
    void OnCopied(const Component& original) override;

    // --- the layout values (canvas units) ---
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    // Offset of the pivot from the anchor reference point, from the current local position.
    Vec2 anchoredPosition() const;
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    // Keeps the rectangle's corners where they are, as Unity's inspector does not: the pivot
    // moves the rectangle around the (unchanged) position.
    void SetPivot(Vec2 v);
    void SetSizeDelta(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    // Sets the size along one axis, whatever the anchors (Unity's SetSizeWithCurrentAnchors).
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // --- the resulting rectangle ---
    // In local space, relative to the pivot: x = -pivot.x * width.
    Rect rect() const;
    Vec2 size() const { return rect().size(); }
    // World corners: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vec3 corners[4]) const;
    // The parent's rectangle (its local space); a root canvas's own size for a canvas root.
    Rect ParentRect() const;
    // The point of the parent's rectangle the anchored position counts from.
    Vec2 AnchorReference(const Rect& parentRect) const;

    // Every setter above tells the UI's layout when it changes a value (see ui_internal::LayoutAll).
    // What else changes the element's layout (a controller coming or going) calls this.
    void SetLayoutDirty();

    // --- layout pass (the UI system runs it before drawing and hit tests) ---
    // Keeps the anchored position across a change of the parent's size; syncs the serialized
    // value with the local position. Call parents first.
    void ApplyLayout();
    // The RectTransform of the parent object, if it has one.
    RectTransform* parentRect() const;

private:
    // Places the local position at `v` from the anchor reference in the current parent rectangle.
    void Place(Vec2 v);
    // The parent's RectTransform and this object's canvas: every rect() asks for them up the
    // tree, so a live element keeps them until the hierarchy, the canvases or the set of
    // rectangles changed.
    struct Links {
        RectTransform* parent = nullptr;
        const Canvas* canvas = nullptr;
    };
    Links links() const;
    bool isCanvasRoot() const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    // Serialized; in step with the local position after ApplyLayout (which runs only when the
    // layout changed: moves made through the Transform are read from the Transform).
    Vec2 anchoredPosition_{0.0f, 0.0f};
    Vec2 sizeDelta_{100.0f, 100.0f};
    Rect appliedParent_;         // the parent rectangle the local position was last placed in
    bool applied_ = false;
    // The root canvas whose layout pass holds the element, looked up again after the hierarchy
    // or the canvases changed.
    Canvas* layoutRoot_ = nullptr;
    uint64_t rootSeen_[2] = {~uint64_t{0}, ~uint64_t{0}};
    mutable Links links_;
    mutable uint64_t linksSeen_[3] = {~uint64_t{0}, ~uint64_t{0}, ~uint64_t{0}};
};

}  // namespace eng
