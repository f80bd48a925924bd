/*
 * Keeps a mesh's bounds and version in step with its contents, drawing the versions from one
 * process-wide counter that copies, edits and MarkChanged share.
 */
#include "platform/mesh/Mesh.h"

#include <atomic>

namespace eng {

namespace {
// Starts at 1, so a drawn version differs from the 0 of a default-constructed mesh. Relaxed order
// is enough, as only the number's uniqueness matters.
std::atomic<uint64_t> gNextVersion{1};
uint64_t NextVersion() { return gNextVersion.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

Mesh::Mesh(const Mesh& other)
    : vertices(other.vertices), indices(other.indices), bounds_(other.bounds_), version_(NextVersion()) {}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this != &other) {
        vertices = other.vertices;
        indices = other.indices;
        bounds_ = other.bounds_;
        version_ = NextVersion();
    }
    return *this;
}

void Mesh::MarkChanged() {
    version_ = NextVersion();
    if (vertices.empty()) {
        bounds_ = Bounds();
        return;
    }
    Vec3 lo = vertices[0].position;
    Vec3 hi = lo;
    for (const Vertex& v : vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    bounds_ = Bounds((lo + hi) * 0.5f, hi - lo);
}

void Mesh::Clear() {
    vertices.clear();
    indices.clear();
    MarkChanged();
}

void Mesh::Append(const Mesh& other) {
    // Read before the insert grows the array: with 4 vertices already here, the other mesh's index
    // 0 becomes 4.
    const auto base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    indices.reserve(indices.size() + other.indices.size());
    for (uint32_t i : other.indices) indices.push_back(base + i);
    MarkChanged();
}

}  // namespace eng
