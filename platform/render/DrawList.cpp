/*
 * Empties the arrays of a frame's list; the screen size stays as set.
 */
#include "platform/render/DrawList.h"

namespace eng {

void DrawList::Clear() {
    passes.clear();
    meshes.clear();
    shadows.clear();
    occluders.clear();
    occluderRefs.clear();
    outlines.clear();
    particles.clear();
}

}  // namespace eng
