#pragma once
// Internal to platform/physics: convex hulls by mesh, computed once per mesh (and version)
// and shared by every collider using that mesh while the mesh lives.
#include "platform/core/Math.h"
#include "platform/mesh/Mesh.h"
#include "platform/physics/FastHullShape_internal.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace eng {

struct HullData {
    std::vector<Vec3> points;  // relative to `centre`
    Vec3 centre{0.0f};         // middle of the hull's box, in mesh space
    std::shared_ptr<const FastHullShape::Blocks> blocks;  // the points as the support search reads them
};

class HullCache {
public:
    explicit HullCache(int maxPoints) : maxPoints_(maxPoints) {}
    // The hull of the mesh's vertices (no points for an empty mesh).
    std::shared_ptr<const HullData> Get(const std::shared_ptr<Mesh>& mesh);
    int computed() const { return computed_; }

private:
    struct Entry {
        std::weak_ptr<Mesh> mesh;  // tells a freed mesh from a new one at the same address
        uint64_t version = 0;
        std::shared_ptr<const HullData> hull;
    };
    int maxPoints_;
    int computed_ = 0;
    std::unordered_map<const Mesh*, Entry> entries_;
};

}  // namespace eng
