/*
 * Turns laid-out canvases into draw calls. AfterLateUpdate first brings the root canvases up to
 * date, then SubmitCanvas lists a canvas's graphics, builds their meshes one at a time in a shared
 * buffer, moves the vertices to screen pixels and queues one draw per texture run. WorldMatrix
 * keeps state between graphics and relies on SubmitCanvas clearing it first.
 */
#include "platform/ui/UiRenderer.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiTree_internal.h"

namespace eng {

// Layer 2 with order 5 gives 200005; layer -1 with order 10 gives -99990. Layers stay apart only
// while the orders in use span less than 100000.
int UiRenderer::SortKey(const Canvas& c) { return c.sortingLayerValue() * 100000 + c.sortingOrder; }

void UiRenderer::AfterLateUpdate() {
    if (!target_) return;
    // Laid out and drawn from one listing of the scene's canvases.
    for (Canvas* c : ui_internal::LayoutAll(roots_)) SubmitCanvas(*c);
}

const Mat4& UiRenderer::WorldMatrix(const Transform& t) {
    // Up from t to the nearest transform already on the path (or past the scene root).
    chain_.clear();
    size_t keep = 0;
    for (const Transform* a = &t; a; a = a->parent()) {
        auto on = std::find_if(path_.begin(), path_.end(), [a](const auto& e) { return e.first == a; });
        if (on != path_.end()) {
            keep = static_cast<size_t>(on - path_.begin()) + 1;
            break;
        }
        chain_.push_back(a);
    }
    // With A, B, C on the path and D, a child of B, asked for, chain_ holds D and keep is 2: C is
    // dropped and one matrix is multiplied in.
    path_.resize(keep);
    for (auto it = chain_.rbegin(); it != chain_.rend(); ++it) {
        const Mat4 local = (*it)->localMatrix();
        path_.emplace_back(*it, path_.empty() ? local : path_.back().second * local);
    }
    // Not empty here: t was either found on the path or just added from chain_. The reference
    // holds only until the next call, which may move path_'s storage.
    return path_.back().second;
}

void UiRenderer::SubmitCanvas(Canvas& root) {
    path_.clear();
    ui_internal::CollectGraphics(root, entries_, found_);
    const Camera* cam = root.renderMode == RenderMode::ScreenSpaceCamera ? root.worldCamera.Get() : nullptr;
    target_->BeginCanvas(cam, SortKey(root), cam ? std::optional<float>(root.planeDistance) : std::nullopt);
    const Mat4 toRoot = root.transform().worldToLocalMatrix();
    const float scale = root.scaleFactor();
    const Vec2 half{Screen::width() * 0.5f, Screen::height() * 0.5f};
    for (const auto& e : entries_) {
        Graphic& g = *e.graphic;
        const float alpha = CanvasGroup::EffectiveAlpha(g.transform());
        if (alpha <= 0) continue;
        g.BuildMesh(mesh_);
        if (mesh_.indices.empty()) continue;
        const Mat4 m = toRoot * WorldMatrix(g.transform());
        screen_.resize(mesh_.vertices.size());
        for (size_t i = 0; i < mesh_.vertices.size(); ++i) {
            const UiVertex& v = mesh_.vertices[i];
            const Vec4 p = m * Vec4{v.position.x, v.position.y, 0, 1};
            Color col = v.color;
            col.a *= alpha;
            // The canvas origin is the screen centre: at 1920 by 1080 and scale 2, point (100, 50)
            // lands on (960 + 200, 540 + 100) = (1160, 640).
            screen_[i] = {Vec2{p.x, p.y} * scale + half, v.uv, col};
        }
        for (const UiMesh::Batch& b : mesh_.batches)
            target_->Draw(b.texture, screen_, std::span<const uint32_t>(mesh_.indices).subspan(b.firstIndex, b.indexCount),
                          e.clipped ? &e.clip : nullptr);
    }
    target_->EndCanvas();
}

}  // namespace eng
