#include "platform/physics/MeshCollider.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Log.h"
#include "platform/physics/FastHullShape_internal.h"
#include "platform/physics/HullCache_internal.h"
#include "platform/physics/PhysicsBody_internal.h"
#include "platform/physics/PhysicsWorld.h"

namespace eng {

HEAP_COMPONENT(MeshCollider);

namespace {
// Added around the hull for contact finding; small beside items about 1 unit across.
constexpr float kHullMargin = 0.02f;
}  // namespace

void MeshCollider::Reflect(Reflector& r) {
    r.Field("mesh", &MeshCollider::mesh_);
    r.Field("convex", &MeshCollider::convex_);
}

void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_.asset = std::move(mesh);
    mesh_.path.clear();
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(PhysicsWorld& world, Vec3& centre) {
    // Without a mesh yet (added before SetSharedMesh, as set-up code does) there is nothing to say.
    if (!mesh_.asset) return nullptr;
    std::shared_ptr<const HullData> hull;
    if (!mesh_.asset->vertices.empty()) hull = world.hulls().Get(mesh_.asset);
    if (!hull || hull->points.empty()) {
        Log::Warning("MeshCollider on \"" + gameObject()->name() + "\": its mesh has no vertices; it collides as nothing");
        return nullptr;
    }
    std::vector<btVector3> points;
    points.reserve(hull->points.size());
    for (const Vec3& p : hull->points) points.push_back(ToBt(p));
    auto shape = std::make_unique<FastHullShape>(points.data(), static_cast<int>(points.size()), hull->blocks);
    shape->setMargin(kHullMargin);
    centre = hull->centre;
    return shape;
}

}  // namespace eng
