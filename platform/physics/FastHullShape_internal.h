#pragma once
// Internal to platform/physics: a convex hull collider whose support function (the farthest
// point in a direction, which contact finding asks for dozens of times per touching pair and
// step) runs four points at a time. Bullet's own hull walks its points one by one, and in a
// settling heap that walk is most of the step. Behaves as btConvexHullShape in every other way;
// it carries Bullet's custom convex type, so Bullet reaches the support through the virtual.
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace eng {

class FastHullShape : public btConvexHullShape {
public:
    // `points` in shape space; at least one.
    FastHullShape(const btVector3* points, int count);

    btVector3 localGetSupportingVertexWithoutMargin(const btVector3& direction) const override;
    void batchedUnitVectorGetSupportingVertexWithoutMargin(const btVector3* directions, btVector3* out,
                                                           int count) const override;
    const char* getName() const override { return "FastHull"; }

private:
    typedef float Lanes __attribute__((vector_size(16)));
    typedef int LaneMask __attribute__((vector_size(16)));
    // The unscaled points by coordinate, four to a block, an even number of blocks; the last
    // ones repeat the last point.
    std::vector<Lanes> x_, y_, z_;
    int Farthest(const btVector3& scaledDirection) const;
};

}  // namespace eng
