#pragma once
// A triangle mesh in the one vertex format the engine draws: position, normal, colour, uv.
// MeshBuilder makes them, the renderer uploads them (again whenever version() grows) and
// physics turns their vertices into convex colliders.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace eng {

struct Vertex {
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};  // unit length
    Vec4 color{1.0f};               // linear 0..1, alpha 1 for item models
    Vec2 uv{0.0f};
};

class Mesh {
public:
    Mesh() = default;
    // A copy is a different mesh to the renderer: it gets a version of its own.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    Mesh(Mesh&&) noexcept = default;
    Mesh& operator=(Mesh&&) noexcept = default;

    // --- contents: edit freely, then call MarkChanged() ---
    std::vector<Vertex> vertices;
    // Three per triangle, counter-clockwise seen from outside (the front face).
    std::vector<uint32_t> indices;

    // --- change tracking ---
    // Recomputes the bounds and gives the mesh a new version. Call after every edit.
    void MarkChanged();
    // Unique across all meshes and grows on every MarkChanged, so (mesh, version) never repeats.
    uint64_t version() const { return version_; }
    // Axis-aligned box around the vertices as of the last MarkChanged (zero size when empty).
    Bounds bounds() const { return bounds_; }

    // --- queries ---
    size_t triangleCount() const { return indices.size() / 3; }
    bool empty() const { return indices.empty(); }

    // --- editing helpers (each calls MarkChanged) ---
    void Clear();
    // Appends another mesh's triangles, indices shifted past this mesh's vertices.
    void Append(const Mesh& other);

private:
    Bounds bounds_{};
    uint64_t version_ = 0;
};

}  // namespace eng
