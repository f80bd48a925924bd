/*
 * Queues a frame's 2D geometry in shared vertex, index and batch arrays that canvases address by
 * range. Draw appends triangles to the open canvas and extends its last batch when texture, blend
 * and clip match; Clear empties the queue for the next frame.
 */
#include "platform/render/Renderer2D.h"

namespace eng {

void Renderer2D::BeginCanvas(const Camera* camera, int sortingOrder, std::optional<float> planeDistance) {
    if (open_) EndCanvas();
    Canvas2D canvas;
    canvas.camera = camera;
    canvas.sortingOrder = sortingOrder;
    if (camera) canvas.planeDistance = planeDistance;
    // Only the newest canvas receives batches, so a start and a count describe its contiguous
    // range.
    canvas.firstBatch = uint32_t(batches_.size());
    canvas.id = canvases_.size();
    canvases_.push_back(canvas);
    open_ = true;
}

void Renderer2D::Draw(const std::shared_ptr<Texture>& texture, std::span<const Vertex2D> vertices,
                      std::span<const uint32_t> indices, const Rect* clip, Blend2D blend) {
    if (vertices.empty() || indices.size() < 3) return;
    // Geometry drawn outside a canvas gets one with no camera, at order 0.
    if (!open_) BeginCanvas(nullptr, 0);
    const uint32_t base = uint32_t(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    const uint32_t firstIndex = uint32_t(indices_.size());
    // Indices that do not complete a triangle are dropped: 8 become 6.
    const size_t usable = indices.size() - indices.size() % 3;
    for (size_t i = 0; i < usable; ++i) {
        // An index past this call's vertices would read another element's vertices.
        indices_.push_back(indices[i] < vertices.size() ? base + indices[i] : base);
    }
    Canvas2D& canvas = canvases_.back();
    // An empty canvas must not extend the previous canvas's last batch.
    Batch2D* last = canvas.batchCount ? &batches_.back() : nullptr;
    const bool sameClip = last && last->clipped == (clip != nullptr) && (!clip || last->clip == *clip);
    if (last && last->texture == texture && last->blend == blend && sameClip) {
        last->indexCount += uint32_t(usable);
        return;
    }
    Batch2D batch;
    batch.texture = texture;
    batch.firstIndex = firstIndex;
    batch.indexCount = uint32_t(usable);
    batch.clipped = clip != nullptr;
    if (clip) batch.clip = *clip;
    batch.blend = blend;
    batches_.push_back(std::move(batch));
    ++canvas.batchCount;
}

void Renderer2D::EndCanvas() { open_ = false; }

void Renderer2D::Clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    canvases_.clear();
    open_ = false;
}

}  // namespace eng
