#pragma once
// The geometry a UI graphic hands to its canvas: coloured, textured triangles in the element's
// local rectangle space (canvas units, y up), split into runs that share one texture.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace eng {

class Texture;

struct UiVertex {
    Vec2 position{0.0f};
    Vec2 uv{0.0f};  // v = 0 at the texture's bottom row
    Color color;
};

class UiMesh {
public:
    // A run of indices drawn with one texture (nullptr: plain colour).
    struct Batch {
        std::shared_ptr<Texture> texture;
        uint32_t firstIndex;
        uint32_t indexCount;
    };

    // --- building ---
    void Clear();
    // Later triangles use this texture; starts a new batch when it differs.
    void SetTexture(std::shared_ptr<Texture> texture);
    uint32_t AddVertex(const UiVertex& v);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    // Corners counter-clockwise from the bottom left.
    void AddQuad(const UiVertex& bl, const UiVertex& tl, const UiVertex& tr, const UiVertex& br);
    // An axis-aligned rectangle with a UV rectangle and one colour.
    void AddRect(Rect pos, Rect uv, Color color);
    // Another mesh's triangles after these, with their textures; later triangles use its last.
    void Append(const UiMesh& other);

    // --- reading ---
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<Batch> batches;

private:
    std::shared_ptr<Texture> texture_;
};

}  // namespace eng
