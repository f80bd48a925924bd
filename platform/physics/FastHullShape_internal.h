#pragma once
// Internal to platform/physics: a convex hull collider whose support function (the farthest
// point in a direction, which contact finding asks for dozens of times per touching pair and
// step) runs four points at a time. Bullet's own hull walks its points one by one, and in a
// settling heap that walk is most of the step. Behaves as btConvexHullShape in every other way;
// it carries Bullet's custom convex type, so Bullet reaches the support through the virtual.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace eng {

class FastHullShape : public btConvexHullShape {
public:
    typedef float Lanes __attribute__((vector_size(16)));
    struct Block {
        Lanes x, y, z;  // four points by coordinate
    };
    // The unscaled points four to a block, an even number of blocks (the last ones repeat the
    // last point): all the search reads. Shared by every shape of one hull, so that a heap of
    // hundreds of items reads a few hulls' worth of memory, not one copy per item.
    using Blocks = std::vector<Block>;
    static std::shared_ptr<const Blocks> MakeBlocks(const btVector3* points, int count);

    // `points` in shape space; at least one. `blocks`: MakeBlocks of the same points, or nullptr
    // to make them here.
    FastHullShape(const btVector3* points, int count, std::shared_ptr<const Blocks> blocks = nullptr);

    // The farthest point in `direction` (shape space, scaled, without the margin); what the
    // virtual below answers, callable without the virtual call.
    btVector3 Support(const btVector3& direction) const {
        // dot(p * s, d) = dot(p, s * d): search the unscaled points, scale the answer.
        const btVector3& scale = getLocalScalingNV();
        const int i = Farthest(direction * scale);
        const Block& b = (*blocks_)[static_cast<size_t>(i / 4)];
        return btVector3(b.x[i % 4], b.y[i % 4], b.z[i % 4]) * scale;
    }
    btVector3 localGetSupportingVertexWithoutMargin(const btVector3& direction) const override { return Support(direction); }
    void batchedUnitVectorGetSupportingVertexWithoutMargin(const btVector3* directions, btVector3* out,
                                                           int count) const override;
    const char* getName() const override { return "FastHull"; }

private:
    typedef int LaneMask __attribute__((vector_size(16)));
    std::shared_ptr<const Blocks> blocks_;
    int Farthest(const btVector3& scaledDirection) const;
};

}  // namespace eng
