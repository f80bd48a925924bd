/*
 * Flattens a draw list into records, pass by pass, without any GPU work. Within a pass the order
 * is clear, meshes, shadows, outlines, canvases, particles, and it must stay in step with what the
 * drawing backends issue. RenderFrame writes the records and counts the frame.
 */
#include "platform/render/NullRenderDevice.h"

namespace eng {

void RecordDrawOrder(const DrawList& list, const Renderer2D& ui, std::vector<DrawRecord>& record) {
    record.clear();
    for (uint32_t p = 0; p < list.passes.size(); ++p) {
        const DrawPass& pass = list.passes[p];
        // A clear has no object behind it, so its record carries the flags instead of an id.
        if (pass.clearFlags != CameraClearFlags::Nothing) record.push_back({p, DrawKind::Clear, uint64_t(pass.clearFlags)});
        // Passes hold ranges into the list's arrays: first 5 and count 2 mean meshes 5 and 6, and
        // a count of 0 records nothing.
        for (uint32_t i = 0; i < pass.meshes.count; ++i)
            record.push_back({p, DrawKind::Mesh, list.meshes[pass.meshes.first + i].rendererId});
        for (uint32_t i = 0; i < pass.shadows.count; ++i)
            record.push_back({p, DrawKind::Shadow, list.shadows[pass.shadows.first + i].casterId});
        for (uint32_t i = 0; i < pass.outlines.count; ++i) {
            // o.mesh indexes the whole mesh array, not this pass's range, so pass.meshes.first
            // must not be added.
            const OutlineDraw& o = list.outlines[pass.outlines.first + i];
            record.push_back({p, DrawKind::Outline, list.meshes[o.mesh].rendererId});
        }
        for (const CanvasDraw& c : pass.canvases) record.push_back({p, DrawKind::Canvas, ui.canvases()[c.canvas].id});
        for (uint32_t i = 0; i < pass.particles.count; ++i)
            record.push_back({p, DrawKind::Particles, list.particles[pass.particles.first + i].systemId});
    }
}

void NullRenderDevice::RenderFrame(const DrawList& list, const Renderer2D& ui, std::vector<DrawRecord>& record) {
    RecordDrawOrder(list, ui, record);
    ++frames_;
}

}  // namespace eng
