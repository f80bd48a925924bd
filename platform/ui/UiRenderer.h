#pragma once
// Draws every active root canvas into a Renderer2D queue, back to front, each with its camera
// and order: graphics in hierarchy order, group alpha applied, RectMask clips as clip
// rectangles. A WorldSystem: submits in AfterLateUpdate, after the frame's layout pass.
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/render/Renderer2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiMesh.h"
#include "platform/ui/UiTree_internal.h"

namespace eng {

class Graphic;
class Transform;

class UiRenderer : public WorldSystem {
public:
    // `target` must outlive the system (the render system's queue).
    explicit UiRenderer(Renderer2D* target) : target_(target) {}

    void AfterLateUpdate() override;
    // Submits one root canvas now.
    void SubmitCanvas(Canvas& root);

    // Sorting layers go before orders: one key for the renderer's per-camera sort.
    static int SortKey(const Canvas& c);

private:
    // The same product as t.localToWorldMatrix(), reusing the matrices of the ancestors the
    // previous graphic had: graphics come parents first, and a panel's tree is deep.
    const Mat4& WorldMatrix(const Transform& t);

    Renderer2D* target_;
    // Working lists of a frame, kept so that a steady frame allocates nothing.
    RootCanvasList roots_;
    std::vector<ui_internal::GraphicEntry> entries_;
    std::vector<Graphic*> found_;
    UiMesh mesh_;
    std::vector<Vertex2D> screen_;
    // Root-first chain of the last graphic's transforms with their world matrices; valid within
    // one SubmitCanvas only (the scene may change between submissions).
    std::vector<std::pair<const Transform*, Mat4>> path_;
    std::vector<const Transform*> chain_;
};

}  // namespace eng
