#include "platform/physics/FastHullShape_internal.h"

#include <limits>

namespace eng {

std::shared_ptr<const FastHullShape::Blocks> FastHullShape::MakeBlocks(const btVector3* points, int count) {
    // An even number of blocks, for the search's two running maxima.
    auto blocks = std::make_shared<Blocks>(static_cast<size_t>((count + 7) / 8 * 2));
    for (int i = 0; i < static_cast<int>(blocks->size()) * 4; ++i) {
        const btVector3& p = points[i < count ? i : count - 1];
        Block& b = (*blocks)[static_cast<size_t>(i / 4)];
        b.x[i % 4] = static_cast<float>(p.x());
        b.y[i % 4] = static_cast<float>(p.y());
        b.z[i % 4] = static_cast<float>(p.z());
    }
    return blocks;
}

FastHullShape::FastHullShape(const btVector3* points, int count, std::shared_ptr<const Blocks> blocks)
    : btConvexHullShape(&points[0].x(), count, sizeof(btVector3)),
      blocks_(blocks ? std::move(blocks) : MakeBlocks(points, count)) {
    m_shapeType = CUSTOM_CONVEX_SHAPE_TYPE;
}

int FastHullShape::Farthest(const btVector3& d) const {
    const float dx = static_cast<float>(d.x()), dy = static_cast<float>(d.y()), dz = static_cast<float>(d.z());
    const Lanes vx = {dx, dx, dx, dx}, vy = {dy, dy, dy, dy}, vz = {dz, dz, dz, dz};
    const float lowest = -std::numeric_limits<float>::max();
    // Two running maxima, even and odd blocks (the block count is even), so that one comparison
    // need not wait for the other.
    Lanes best0 = {lowest, lowest, lowest, lowest}, best1 = best0;
    LaneMask index0 = {0, 1, 2, 3}, index1 = {4, 5, 6, 7}, at0 = index0, at1 = index1;
    const LaneMask eight = {8, 8, 8, 8};
    const Block* blocks = blocks_->data();
    for (size_t b = 0, n = blocks_->size(); b < n; b += 2) {
        const Block &p0 = blocks[b], &p1 = blocks[b + 1];
        const Lanes dot0 = p0.x * vx + p0.y * vy + p0.z * vz;
        const Lanes dot1 = p1.x * vx + p1.y * vy + p1.z * vz;
        const LaneMask more0 = dot0 > best0, more1 = dot1 > best1;
        best0 = more0 ? dot0 : best0;
        best1 = more1 ? dot1 : best1;
        at0 = more0 ? index0 : at0;
        at1 = more1 ? index1 : at1;
        index0 += eight;
        index1 += eight;
    }
    // Across the lanes: the largest value, then the first point that has it (as in Bullet's walk).
    const LaneMask more = best1 > best0;
    Lanes best = more ? best1 : best0;
    LaneMask at = more ? at1 : at0;
    const LaneMask same = best1 == best0;
    at = same ? (at0 < at1 ? at0 : at1) : at;
    float most = best[0];
    int found = at[0];
    for (int lane = 1; lane < 4; ++lane) {
        const bool wins = best[lane] > most || (best[lane] == most && at[lane] < found);
        most = wins ? best[lane] : most;
        found = wins ? at[lane] : found;
    }
    return found;
}

void FastHullShape::batchedUnitVectorGetSupportingVertexWithoutMargin(const btVector3* directions, btVector3* out,
                                                                      int count) const {
    for (int i = 0; i < count; ++i) {
        out[i] = Support(directions[i]);
        // Bullet keeps the support distance in the fourth component.
        out[i][3] = directions[i].dot(out[i]);
    }
}

}  // namespace eng
