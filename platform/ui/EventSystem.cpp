/*
 * Turns the state of the primary button into handler calls on UI components. BeginFrame lays the
 * canvases out, then runs Press, Move and Release as the button and position require. Press looks
 * up the handlers for the whole gesture and Release drops them, so moves and the release reach the
 * components chosen at the press even when the pointer has left them. Raycast is the shared hit
 * test, used for the press, for confirming a tap and by outside callers.
 */
#include "platform/ui/EventSystem.h"

#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace eng {
namespace {

// The first component from `obj` upward implementing handler H.
template <class H>
Component* HandlerFor(SceneObject* obj) {
    // The graphic that was hit is often only a part of a control, so the search climbs to its
    // ancestors. A disabled component is passed over, and one further up can take its place.
    for (Transform* t = obj ? &obj->transform() : nullptr; t; t = t->parent())
        for (Component* c : t->gameObject()->components())
            if (c->isActiveAndEnabled() && dynamic_cast<H*>(c)) return c;
    return nullptr;
}

template <class H, class F>
void Send(const Ref<Component>& target, F call) {
    // The target was chosen at the press, so it is checked again at each event: one disabled since
    // then gets nothing. The cast also drops events the target does not implement, such as a
    // begin-drag for a component that only has DragHandler.
    if (Component* c = target.Get())
        if (auto* h = dynamic_cast<H*>(c); h && c->isActiveAndEnabled()) call(*h);
}

// The canvas list of hit tests made outside the frame's own pass.
RootCanvasList& HitTestRoots() {
    static RootCanvasList roots;  // main thread only, as the scene
    return roots;
}

bool Contains(Graphic& g, Canvas& root, Vec2 screen) {
    const RectTransform* rt = g.rectTransform();
    if (!rt) return false;
    // The test runs in the element's own space, so a rotated or scaled element is still compared
    // with a plain rectangle. Points on the edges count as inside.
    const Vec3 local = g.transform().InverseTransformPoint(root.ScreenToWorld(screen));
    const Rect r = rt->rect();
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace

EventSystem* EventSystem::current() {
    World* w = World::Active();
    return w ? w->GetSystem<EventSystem>() : nullptr;
}

bool EventSystem::IsPointerOverUI() {
    return current() && Raycast(Input::mousePosition()).graphic != nullptr;
}

EventSystem::Hit EventSystem::Raycast(Vec2 screen) {
    // Main thread only, as the scene; kept for the next hit test.
    static std::vector<ui_internal::GraphicEntry> entries;
    static std::vector<Graphic*> scratch;
    // What changed since the last layout (between frames, or earlier in this one) counts.
    const std::vector<Canvas*>& canvases = ui_internal::LayoutAll(HitTestRoots());
    // Both lists are walked from the end, where the top-most entries are, so the first graphic to
    // pass every test is the answer.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas& root = **it;
        ui_internal::CollectGraphics(root, entries, scratch);
        for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
            Graphic& g = *e->graphic;
            if (!g.raycastTarget) continue;
            if (e->clipped && !e->clip.Contains(screen)) continue;
            if (!CanvasGroup::AllowsRaycasts(g.transform())) continue;
            if (!Contains(g, root, screen)) continue;
            // Only a camera-space canvas reports a camera; for other render modes it stays
            // nullptr.
            const Camera* cam = root.renderMode == RenderMode::ScreenSpaceCamera ? root.worldCamera.Get() : nullptr;
            return {&g, cam};
        }
    }
    return {};
}

void EventSystem::UpdateLayout() { ui_internal::LayoutAll(HitTestRoots()); }

void EventSystem::BeginFrame() {
    ui_internal::LayoutAll(roots_);
    const Vec2 pos = Input::mousePosition();
    // The release is tested separately from the press and the move, so a button that goes down and
    // up within one frame still gives both events. A second press is ignored while one is in
    // progress.
    if (Input::GetMouseButtonDown(0) && !pressed_) Press(pos);
    else if (pressed_ && Input::GetMouseButton(0) && pos != lastPosition_) Move(pos);
    if (Input::GetMouseButtonUp(0) && pressed_) Release(pos);
}

void EventSystem::Press(Vec2 pos) {
    pressed_ = true;
    const Hit hit = Raycast(pos);
    SceneObject* obj = hit.graphic ? hit.graphic->gameObject() : nullptr;
    // Starting from fresh data clears the dragging flag and delta of the previous gesture.
    data_ = PointerEventData{};
    data_.position = data_.pressPosition = lastPosition_ = pos;
    data_.pressEventCamera = hit.camera;
    downHandler_ = Ref<Component>(HandlerFor<PointerDownHandler>(obj));
    // Each handler is searched for on its own, so the press, the click and the drag of one gesture
    // may go to different objects, such as a button inside a scrolling list.
    clickHandler_ = Ref<Component>(HandlerFor<PointerClickHandler>(obj));
    dragHandler_ = Ref<Component>(HandlerFor<DragHandler>(obj));
    // A component that only wants the start of a drag is still found.
    if (!dragHandler_) dragHandler_ = Ref<Component>(HandlerFor<BeginDragHandler>(obj));
    Component* press = downHandler_ ? downHandler_.Get() : clickHandler_.Get();
    data_.pointerPress = press ? press->gameObject()->ref() : Ref<SceneObject>();
    Send<PointerDownHandler>(downHandler_, [&](PointerDownHandler& h) { h.OnPointerDown(data_); });
}

void EventSystem::Move(Vec2 pos) {
    data_.delta = pos - lastPosition_;
    data_.position = lastPosition_ = pos;
    // The distance is measured from the press, not from the last position, so a slow drag also
    // reaches the threshold. Once set, the flag stays until the next press, even if the pointer
    // returns. The move that crosses the threshold sends both the begin and the first drag.
    if (!data_.dragging && glm::length(pos - data_.pressPosition) >= kDragThreshold) {
        data_.dragging = true;
        Send<BeginDragHandler>(dragHandler_, [&](BeginDragHandler& h) { h.OnBeginDrag(data_); });
    }
    if (data_.dragging)
        Send<DragHandler>(dragHandler_, [&](DragHandler& h) { h.OnDrag(data_); });
}

void EventSystem::Release(Vec2 pos) {
    // The last stretch of movement is delivered first. It may itself cross the threshold, which
    // turns the tap into a drag and rules out the click.
    if (pos != lastPosition_) Move(pos);
    pressed_ = false;
    data_.position = pos;
    Send<PointerUpHandler>(downHandler_, [&](PointerUpHandler& h) { h.OnPointerUp(data_); });
    // A gesture that became a drag never clicks, even when no drag handler was found.
    if (data_.dragging) {
        Send<EndDragHandler>(dragHandler_, [&](EndDragHandler& h) { h.OnEndDrag(data_); });
    } else if (clickHandler_) {
        // A tap counts only when it comes up over the handler it went down on.
        const Hit hit = Raycast(pos);
        // Handlers are compared, not graphics: going down on a button's label and up on its icon
        // is still a tap.
        if (HandlerFor<PointerClickHandler>(hit.graphic ? hit.graphic->gameObject() : nullptr) == clickHandler_.Get())
            Send<PointerClickHandler>(clickHandler_, [&](PointerClickHandler& h) { h.OnPointerClick(data_); });
    }
    downHandler_.Reset();
    clickHandler_.Reset();
    dragHandler_.Reset();
}

}  // namespace eng
