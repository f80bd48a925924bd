#pragma once
// What the event system tells UI elements about the pointer, and the interfaces a component
// implements to hear it. An event goes to the first object, from the element hit up through its
// ancestors, that has a component implementing the matching interface (as in Unity).
// A click is a tap: press and release on the same handler without a drag in between; a drag
// starts once the pointer moves kDragThreshold pixels from where it went down.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace eng {

class Camera;
class SceneObject;

inline constexpr float kDragThreshold = 10.0f;  // screen pixels

struct PointerEventData {
    Vec2 position{0.0f};       // screen pixels, bottom-left origin
    Vec2 delta{0.0f};          // since the last event of this press
    Vec2 pressPosition{0.0f};
    bool dragging = false;
    // The camera of the canvas that was hit (nullptr for overlays), for screen-to-world.
    const Camera* pressEventCamera = nullptr;
    Ref<SceneObject> pointerPress;  // the object that took the press
};

// --- the handlers ---
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace eng
