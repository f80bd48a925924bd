/*
 * Collects vertices and triangle indices and groups the triangles into batches by texture.
 * SetTexture just remembers the current texture; AddTriangle, which the quad, rectangle and append
 * calls all end in, opens or extends a batch. The batches therefore cover the index list without
 * gaps, in draw order.
 */
#include "platform/ui/UiMesh.h"

#include "platform/render/Texture.h"

namespace eng {

// The current texture is reset too, so a reused mesh starts with plain colour instead of the last
// texture of its previous build.
void UiMesh::Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
    texture_ = nullptr;
}

void UiMesh::SetTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }

uint32_t UiMesh::AddVertex(const UiVertex& v) {
    vertices.push_back(v);
    return static_cast<uint32_t>(vertices.size() - 1);
}

void UiMesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    // Comparing with the last batch alone keeps the draw order: textures A, B, A give three
    // batches. After two triangles with A, the first one with B opens a batch at index 6, whose
    // count then grows from 0 to 3.
    if (batches.empty() || batches.back().texture != texture_)
        batches.push_back({texture_, static_cast<uint32_t>(indices.size()), 0});
    indices.insert(indices.end(), {a, b, c});
    batches.back().indexCount += 3;
}

void UiMesh::AddQuad(const UiVertex& bl, const UiVertex& tl, const UiVertex& tr, const UiVertex& br) {
    // Four vertices serve both triangles, which share the diagonal from bottom left to top right.
    const uint32_t a = AddVertex(bl), b = AddVertex(tl), c = AddVertex(tr), d = AddVertex(br);
    AddTriangle(a, b, c);
    AddTriangle(c, d, a);
}

void UiMesh::AddRect(Rect p, Rect uv, Color color) {
    AddQuad({{p.xMin(), p.yMin()}, {uv.xMin(), uv.yMin()}, color},
            {{p.xMin(), p.yMax()}, {uv.xMin(), uv.yMax()}, color},
            {{p.xMax(), p.yMax()}, {uv.xMax(), uv.yMax()}, color},
            {{p.xMax(), p.yMin()}, {uv.xMax(), uv.yMin()}, color});
}

void UiMesh::Append(const UiMesh& other) {
    // Taken before the vertices are copied, this is the offset that makes the other mesh's indices
    // fit: with 8 vertices already here, its triangle 0, 1, 2 becomes 8, 9, 10.
    const auto base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (const Batch& b : other.batches) {
        // Going through AddTriangle lets the first appended batch merge with the last one here
        // when both use the same texture.
        SetTexture(b.texture);
        for (uint32_t i = b.firstIndex, end = b.firstIndex + b.indexCount; i < end; i += 3)
            AddTriangle(base + other.indices[i], base + other.indices[i + 1], base + other.indices[i + 2]);
    }
}

}  // namespace eng
