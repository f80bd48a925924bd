/*
 * Finds the hull point farthest along a direction by testing four points at once. The constructor
 * copies the points into blocks by coordinate, beside the array btConvexHullShape keeps. Farthest
 * scans the blocks and returns an index, with which the support functions fetch the point from
 * Bullet's array. Both copies must therefore keep the same points in the same order after
 * construction.
 */
#include "platform/physics/FastHullShape_internal.h"

#include <limits>

namespace eng {

FastHullShape::FastHullShape(const btVector3* points, int count)
    : btConvexHullShape(&points[0].x(), count, sizeof(btVector3)) {
    m_shapeType = CUSTOM_CONVEX_SHAPE_TYPE;
    // Rounds up: 6 points take (6 + 3) / 4 = 2 blocks, and places 6 and 7 repeat point 5. A repeat
    // cannot be returned in place of the original, because ties go to the lower index; an index
    // past the real points would read outside Bullet's array.
    const int blocks = (count + 3) / 4;
    x_.resize(static_cast<size_t>(blocks));
    y_.resize(static_cast<size_t>(blocks));
    z_.resize(static_cast<size_t>(blocks));
    for (int i = 0; i < blocks * 4; ++i) {
        const btVector3& p = points[i < count ? i : count - 1];
        x_[static_cast<size_t>(i / 4)][i % 4] = static_cast<float>(p.x());
        y_[static_cast<size_t>(i / 4)][i % 4] = static_cast<float>(p.y());
        z_[static_cast<size_t>(i / 4)][i % 4] = static_cast<float>(p.z());
    }
}

int FastHullShape::Farthest(const btVector3& d) const {
    const float dx = static_cast<float>(d.x()), dy = static_cast<float>(d.y()), dz = static_cast<float>(d.z());
    const Lanes vx = {dx, dx, dx, dx}, vy = {dy, dy, dy, dy}, vz = {dz, dz, dz, dz};
    const float lowest = -std::numeric_limits<float>::max();
    // Two running maxima, even and odd blocks, so that one comparison need not wait for the other.
    Lanes best[2] = {{lowest, lowest, lowest, lowest}, {lowest, lowest, lowest, lowest}};
    LaneMask bestIndex[2] = {{0, 1, 2, 3}, {4, 5, 6, 7}};
    LaneMask index[2] = {{0, 1, 2, 3}, {4, 5, 6, 7}};
    const LaneMask eight = {8, 8, 8, 8};
    const size_t blocks = x_.size();
    for (size_t b = 0; b < blocks; b += 2) {
        for (size_t k = 0; k < 2 && b + k < blocks; ++k) {
            const Lanes dot = x_[b + k] * vx + y_[b + k] * vy + z_[b + k] * vz;
            // A lane comparison gives all one bits or all zero bits, so the masks below pick the
            // new or the old value per lane without a branch. Being strict, it keeps the earlier
            // point of a lane on a tie.
            const LaneMask greater = dot > best[k];
            best[k] = reinterpret_cast<Lanes>((reinterpret_cast<LaneMask>(dot) & greater) |
                                              (reinterpret_cast<LaneMask>(best[k]) & ~greater));
            bestIndex[k] = (index[k] & greater) | (bestIndex[k] & ~greater);
            // Each maximum sees every second block, so its indices move on by 8: lane 1 of blocks
            // 0, 2 and 4 holds points 1, 9 and 17.
            index[k] += eight;
        }
    }
    // The first of equal points wins, as in Bullet's walk.
    int found = bestIndex[0][0];
    float most = best[0][0];
    // The lanes are not visited in point order. If point 9 (even blocks) ties with point 4 (odd
    // blocks), 9 is met first and the index test then replaces it with 4.
    for (int k = 0; k < 2; ++k) {
        for (int lane = 0; lane < 4; ++lane) {
            if (best[k][lane] > most || (best[k][lane] == most && bestIndex[k][lane] < found)) {
                most = best[k][lane];
                found = bestIndex[k][lane];
            }
        }
    }
    return found;
}

btVector3 FastHullShape::localGetSupportingVertexWithoutMargin(const btVector3& direction) const {
    // dot(p * s, d) = dot(p, s * d): search the unscaled points, scale the answer.
    const btVector3& scale = getLocalScalingNV();
    // With scale (2, 1, 1), direction (1, 1, 0) is searched as (2, 1, 0), so a change of scale
    // needs no new blocks.
    const int i = Farthest(direction * scale);
    return getUnscaledPoints()[i] * scale;
}

void FastHullShape::batchedUnitVectorGetSupportingVertexWithoutMargin(const btVector3* directions, btVector3* out,
                                                                      int count) const {
    for (int i = 0; i < count; ++i) {
        out[i] = localGetSupportingVertexWithoutMargin(directions[i]);
        // Bullet keeps the support distance in the fourth component.
        out[i][3] = directions[i].dot(out[i]);
    }
}

}  // namespace eng
