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
// Runs the layout pass under a root canvas: placement, size fitters, anchored positions.
void LayoutCanvas(Canvas& root);
// Layout for every active root canvas, listed into `roots`; the list, in drawing order.
const std::vector<Canvas*>& LayoutAll(RootCanvasList& roots);

}  // namespace ui_internal
}  // namespace eng
