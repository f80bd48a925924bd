/*
 * Keeps layout and draw lists of root canvases current while doing as little work as possible on a
 * steady frame. LayoutAll places the canvases, runs the self-controllers and walks only those
 * canvases whose stamp or dirty flag shows a change. CollectGraphics keeps a list per canvas,
 * rebuilds it when one of three change counters has moved, and works out the clip rectangles anew
 * on each call. The Mark functions are how other UI code reports such changes.
 */
#include <atomic>

#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutSelfController.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTree_internal.h"

namespace eng::ui_internal {

// The one place here that touches a canvas's private layout state. A canvas counts as up to date
// only if its dirty flag is clear and its stored stamp equals the present one.
struct CanvasAccess {
    static void Place(Canvas& c) { c.Place(); }
    // What the canvas's layout depends on, now.
    static Canvas::Stamp Now(const Canvas& c) {
        return {Transform::hierarchyChanges(), Screen::revision(), c.canvasSize(), true};
    }
    static bool UpToDate(const Canvas& c) { return !c.layoutDirty_ && c.laidOut_ == Now(c); }
    static void MarkLaidOut(Canvas& c) {
        c.laidOut_ = Now(c);
        c.layoutDirty_ = false;
    }
    static void MarkDirty(Canvas& c) { c.layoutDirty_ = true; }
    static DrawList& Draw(Canvas& c) {
        if (!c.drawList_) c.drawList_ = std::make_unique<DrawList>();
        return *c.drawList_;
    }
};

namespace {

// Prototypes may be built off the main thread, so the counts are atomic.
std::atomic<uint64_t> canvasChanges{1}, rectChanges{1}, graphicChanges{1};
// Not atomic, unlike the counts above: only LayoutCanvas writes it, and that runs on the main
// thread.
uint64_t canvasLayouts = 0;

void Collect(Transform& t, Canvas& root, int mask, DrawList& list, std::vector<Graphic*>& scratch) {
    SceneObject* obj = t.gameObject();
    if (!obj->activeInHierarchy()) return;
    // A nested canvas that is itself a root has its own list, so its whole subtree is left out.
    // Comparing with `root` lets the walk get past its own starting object.
    if (Canvas* c = obj->GetComponent<Canvas>(); c && c != &root && c->isRootCanvas()) return;
    if (RectMask* m = obj->GetComponent<RectMask>(); m && m->isActiveAndEnabled()) {
        // The mask is stored with the index of the one around it, then becomes the current one for
        // this object's own graphics and its children. `mask` is passed by value, so siblings keep
        // the outer index.
        list.masks.push_back({m, mask});
        mask = static_cast<int>(list.masks.size()) - 1;
    }
    obj->GetComponents(scratch);
    for (Graphic* g : scratch)
        if (g->isActiveAndEnabled()) list.entries.push_back({g, mask});
    // `scratch` is overwritten in the recursion, which is why this object's graphics are stored
    // before its children are visited.
    for (int i = 0; i < t.childCount(); ++i) Collect(*t.GetChild(i), root, mask, list, scratch);
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that do not meet give zero size, not a negative one: x from 0 to 10 against 20 to
    // 30 yields x0 = 20, x1 = 10 and width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// `controllers` holds one object's self-controllers at a time, kept from one call to the next.
void Layout(Transform& t, Canvas& root, std::vector<LayoutSelfController*>& controllers) {
    SceneObject* obj = t.gameObject();
    if (!obj->activeInHierarchy()) return;
    if (Canvas* c = obj->GetComponent<Canvas>(); c && c != &root && c->isRootCanvas()) return;
    if (RectTransform* rt = obj->GetComponent<RectTransform>()) {
        obj->GetComponents(controllers);
        // Controllers go before ApplyLayout so that what they set is part of the rectangle
        // applied. The ancestors have already been laid out by this walk, and the children follow.
        for (LayoutSelfController* c : controllers)
            if (c->isActiveAndEnabled()) c->SetLayout();
        rt->ApplyLayout();
    }
    for (int i = 0; i < t.childCount(); ++i) Layout(*t.GetChild(i), root, controllers);
}

}  // namespace

void CollectGraphics(Canvas& root, std::vector<GraphicEntry>& out, std::vector<Graphic*>& scratch) {
    DrawList& list = CanvasAccess::Draw(root);
    // The counters start at 1 and a new list's `seen` at 0, so the first call builds the list.
    // They are read before the walk, so a change made during it causes another rebuild next time.
    const uint64_t seen[3] = {graphicChanges.load(std::memory_order_relaxed), Transform::hierarchyChanges(), CanvasChanges()};
    if (seen[0] != list.seen[0] || seen[1] != list.seen[1] || seen[2] != list.seen[2]) {
        list.entries.clear();
        list.masks.clear();
        Collect(root.transform(), root, -1, list, scratch);
        for (int i = 0; i < 3; ++i) list.seen[i] = seen[i];
    }
    // Masks move and resize without telling: their rectangles are this call's. A mask comes
    // after the one enclosing it.
    list.clips.clear();
    for (const DrawList::Mask& m : list.masks) {
        const Rect r = m.mask->ScreenRect();
        // One intersection covers any nesting depth, because the parent's entry is already cut by
        // its own ancestors. For masks 0 (parent -1) and 1 (parent 0), clips[1] is mask 1's
        // rectangle within clips[0].
        list.clips.push_back(m.parent < 0 ? r : Intersect(r, list.clips[static_cast<size_t>(m.parent)]));
    }
    out.clear();
    for (const DrawList::Entry& e : list.entries)
        out.push_back({e.graphic, e.mask >= 0, e.mask >= 0 ? list.clips[static_cast<size_t>(e.mask)] : Rect{}});
}

void LayoutCanvas(Canvas& root) {
    static std::vector<LayoutSelfController*> controllers;  // main thread only
    Layout(root.transform(), root, controllers);
    ++canvasLayouts;
}

const std::vector<Canvas*>& LayoutAll(RootCanvasList& roots) {
    const std::vector<Canvas*>& all = roots.Collect();
    for (Canvas* c : all) CanvasAccess::Place(*c);  // cameras move without telling the layout
    // A copy: a controller may enable or disable others.
    static std::vector<LayoutSelfController*> controllers;  // main thread only
    controllers = LayoutSelfController::Enabled();
    World* world = World::Active();
    // Tested again at its turn, since an earlier controller in the copy may have switched this one
    // off.
    for (LayoutSelfController* c : controllers)
        if (c->gameObject()->world() == world && c->isActiveAndEnabled()) c->SetLayout();

    // Comes after the controllers so that a canvas they mark dirty is laid out in this same call.
    for (Canvas* c : all) {
        if (CanvasAccess::UpToDate(*c)) continue;
        LayoutCanvas(*c);
        CanvasAccess::MarkLaidOut(*c);  // what its own pass changed is laid out
    }
    return all;
}

void MarkLayoutChanged(Canvas& root) { CanvasAccess::MarkDirty(root); }
// Relaxed order is enough for these counters: readers only compare them for a change and draw no
// conclusion about other memory.
void MarkCanvasesChanged() { canvasChanges.fetch_add(1, std::memory_order_relaxed); }
uint64_t CanvasChanges() { return canvasChanges.load(std::memory_order_relaxed); }
void MarkGraphicsChanged() { graphicChanges.fetch_add(1, std::memory_order_relaxed); }
void MarkRectsChanged() { rectChanges.fetch_add(1, std::memory_order_relaxed); }
uint64_t RectsChanged() { return rectChanges.load(std::memory_order_relaxed); }
uint64_t CanvasLayouts() { return canvasLayouts; }

}  // namespace eng::ui_internal
