#pragma once
// Walks of a root canvas's tree shared by drawing and hit testing. No promises beyond that.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace eng {
class Canvas;
class RootCanvasList;
class Graphic;
class RectMask;
class Transform;

namespace ui_internal {

struct GraphicEntry {
    Graphic* graphic;
    bool clipped;
    Rect clip;  // screen pixels, when clipped
};

// Active, enabled graphics of the canvas in draw order (parents first, siblings in order),
// stopping at nested canvases that sort on their own, with this frame's clip rectangles. `out`
// is emptied first; `scratch` holds one object's graphics at a time. Both keep their memory for
// the next frame. The canvas keeps the list (and its masks) until graphics or masks come or go,
// or the hierarchy or the canvases change.
void CollectGraphics(Canvas& root, std::vector<GraphicEntry>& out, std::vector<Graphic*>& scratch);

// A root canvas's kept draw list (see CollectGraphics).
struct DrawList {
    struct Mask {
        const RectMask* mask;
        int parent;  // the enclosing mask's index, or -1
    };
    struct Entry {
        Graphic* graphic;
        int mask;  // the innermost mask's index, or -1
    };
    std::vector<Entry> entries;
    std::vector<Mask> masks;
    std::vector<Rect> clips;  // per mask, this call's
    uint64_t seen[3] = {0, 0, 0};
};
// Graphics and masks enabled, disabled or freed.
void MarkGraphicsChanged();
// Runs the layout pass under a root canvas: size fitters, anchored positions.
void LayoutCanvas(Canvas& root);
// Brings every active root canvas, listed into `roots`, up to date: each is placed in front of
// its camera, the self-controllers (fitters, safe areas) run, and a canvas is laid out only when
// something in it, or something it depends on, changed since it last was (see below). The list, in
// drawing order. Hit tests call it too, so they never see a rectangle that was not laid out.
const std::vector<Canvas*>& LayoutAll(RootCanvasList& roots);

// What changed a root canvas's layout (RectTransform::SetLayoutDirty finds the canvas), and
// what changed the canvas list: canvases and scalers coming and going, sorting layers. A canvas
// is also laid out again when the hierarchy's count, the screen's revision or its size moved.
void MarkLayoutChanged(Canvas& root);
void MarkCanvasesChanged();
uint64_t CanvasChanges();
// RectTransforms made or freed (cached links between rectangles are looked up again).
void MarkRectsChanged();
uint64_t RectsChanged();
// Root canvases laid out so far (for tests that check a steady frame lays none out).
uint64_t CanvasLayouts();

}  // namespace ui_internal
}  // namespace eng
