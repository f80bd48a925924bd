/*
 * Finds a hull by mesh address and reuses it while owner and version still match. Otherwise it
 * drops dead entries, computes the hull, centres it on its box and packs it for the support
 * search.
 */
#include "platform/physics/HullCache_internal.h"

#include "platform/mesh/ConvexHull.h"

namespace eng {

namespace {
bool SameOwner(const std::weak_ptr<Mesh>& a, const std::shared_ptr<Mesh>& b) {
    // Compares control blocks, not addresses: the entry's weak_ptr keeps its block allocated, so a
    // new mesh at a reused address differs.
    return !a.owner_before(b) && !b.owner_before(a);
}
}  // namespace

std::shared_ptr<const HullData> HullCache::Get(const std::shared_ptr<Mesh>& mesh) {
    auto found = entries_.find(mesh.get());
    if (found != entries_.end() && SameOwner(found->second.mesh, mesh) && !found->second.mesh.expired() &&
        found->second.version == mesh->version()) {
        return found->second.hull;
    }
    // Meshes freed since the last computation take their hulls with them.
    std::erase_if(entries_, [](const auto& e) { return e.second.mesh.expired(); });

    auto hull = std::make_shared<HullData>();
    hull->points = ConvexHull(*mesh, maxPoints_);
    ++computed_;
    // An empty hull is cached too, with null blocks; front() and MakeBlocks need a point.
    if (!hull->points.empty()) {
        Vec3 lo = hull->points.front(), hi = lo;
        for (const Vec3& p : hull->points) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        // x from 1 to 5 gives centre 3 and points from -2 to 2.
        hull->centre = (lo + hi) * 0.5f;
        for (Vec3& p : hull->points) p -= hull->centre;
        std::vector<btVector3> points;
        points.reserve(hull->points.size());
        for (const Vec3& p : hull->points) points.push_back(btVector3(p.x, p.y, p.z));
        hull->blocks = FastHullShape::MakeBlocks(points.data(), static_cast<int>(points.size()));
    }
    // Replaces an outdated version's entry; holders of the old hull keep it alive.
    entries_[mesh.get()] = Entry{mesh, mesh->version(), hull};
    return hull;
}

}  // namespace eng
