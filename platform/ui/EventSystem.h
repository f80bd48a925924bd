#pragma once
// Pointer events for the UI: every frame (BeginFrame; add it after the input system) it finds
// the top-most element under the primary pointer, by canvas sorting layer and order and then by
// hierarchy order, and sends press, release, click (tap), drag begin, drag and drag end.
// Hits skip inactive elements, graphics that are not raycast targets, elements under a
// CanvasGroup that does not block raycasts and the parts clipped away by a RectMask.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiTree_internal.h"

namespace eng {

class Graphic;

class EventSystem : public WorldSystem {
public:
    // The active World's event system, or nullptr.
    static EventSystem* current();
    // Whether the pointer is over a UI element that catches it (false without an event system).
    static bool IsPointerOverUI();

    // --- hit testing ---
    struct Hit {
        Graphic* graphic = nullptr;
        const Camera* camera = nullptr;  // of the canvas hit
    };
    // The top-most raycast target at a screen point; graphic nullptr when none.
    static Hit Raycast(Vec2 screenPoint);
    // Lays out now what changed since the last layout, for reading rectangles between frames
    // (hit tests do it themselves).
    static void UpdateLayout();

    // --- the frame ---
    void BeginFrame() override;

    // The press in progress (tests and the drive mode read it).
    const PointerEventData& pointer() const { return data_; }

private:
    void Press(Vec2 pos);
    void Move(Vec2 pos);
    void Release(Vec2 pos);

    PointerEventData data_;
    bool pressed_ = false;
    Ref<Component> downHandler_, clickHandler_, dragHandler_;
    Vec2 lastPosition_{0.0f};
    RootCanvasList roots_;  // the layout pass's, kept between frames
};

}  // namespace eng
