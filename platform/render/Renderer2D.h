#pragma once
// The queue through which the UI toolkit draws: per canvas (its camera and sorting order),
// textured, coloured triangles in screen pixels with an optional clip rectangle. Each canvas is
// drawn after the 3D pass of its camera, canvases of one camera by sorting order (then in
// submission order); canvases without a rendering camera are drawn last over everything. A
// camera canvas given a plane distance sits at that depth: 3D objects nearer than its plane show
// over it, those behind stay hidden where it is opaque.
// Submit during the frame (AfterLateUpdate at the latest); the render system empties the queue
// after drawing it. Vertex colours are straight alpha; a texture says whether its own pixels are
// premultiplied, and blending is done on premultiplied colour either way.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace eng {

class Camera;

struct Vertex2D {
    Vec2 position{0.0f};  // screen pixels, origin bottom left
    Vec2 uv{0.0f};        // texture coordinates, (0, 0) at the texture's bottom left
    Color color = Color::White();
};

enum class Blend2D { Alpha, Additive };

// A run of triangles sharing texture, clip and blending. Internal to the backends.
struct Batch2D {
    std::shared_ptr<Texture> texture;  // nullptr: plain white
    uint32_t firstIndex = 0, indexCount = 0;
    bool clipped = false;
    Rect clip;  // screen pixels, used when `clipped`
    Blend2D blend = Blend2D::Alpha;
};

struct Canvas2D {
    const Camera* camera = nullptr;
    int sortingOrder = 0;
    std::optional<float> planeDistance;  // along the camera's forward axis; none: over its 3D pass
    uint32_t firstBatch = 0, batchCount = 0;
    uint64_t id = 0;  // submission order within the frame
};

class Renderer2D {
public:
    // --- submitting ---
    // Starts a canvas; every Draw until EndCanvas belongs to it. `camera` may be nullptr (overlay);
    // `planeDistance` counts only with a camera.
    void BeginCanvas(const Camera* camera, int sortingOrder, std::optional<float> planeDistance = std::nullopt);
    // Triangles: `indices` index `vertices` of this call. `clip` (screen pixels) limits drawing
    // when given. A Draw outside Begin/EndCanvas goes to an overlay canvas of order 0.
    void Draw(const std::shared_ptr<Texture>& texture, std::span<const Vertex2D> vertices,
              std::span<const uint32_t> indices, const Rect* clip = nullptr, Blend2D blend = Blend2D::Alpha);
    void EndCanvas();
    // Forgets everything queued (the render system calls it after each frame).
    void Clear();

    // --- reading (the backends) ---
    const std::vector<Vertex2D>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<Batch2D>& batches() const { return batches_; }
    const std::vector<Canvas2D>& canvases() const { return canvases_; }
    size_t triangleCount() const { return indices_.size() / 3; }

private:
    std::vector<Vertex2D> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Batch2D> batches_;
    std::vector<Canvas2D> canvases_;
    bool open_ = false;
};

}  // namespace eng
