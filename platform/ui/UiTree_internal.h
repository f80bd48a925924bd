#pragma once
// Walks of a root canvas's tree shared by drawing and hit testing. No promises beyond that.
#include <vector>

#include "platform/core/Math.h"

namespace eng {
class Canvas;
class RootCanvasList;
class Graphic;
class Transform;

namespace ui_internal {

struct GraphicEntry {
    Graphic* graphic;
    bool clipped;
    Rect clip;  // screen pixels, when clipped
};

// Active, enabled graphics of the canvas in draw order (parents first, siblings in order),
// stopping at nested canvases that sort on their own. `out` is emptied first; `scratch` holds
// one object's graphics at a time. Both keep their memory for the next frame.
void CollectGraphics(Canvas& root, std::vector<GraphicEntry>& out, std::vector<Graphic*>& scratch);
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
