#pragma once
// A convex mesh collider: the convex hull of the mesh's vertices, simplified to at most
// kMaxHullPoints points. The hull is computed once per mesh and shared by every collider using
// that mesh (each instance scales it to its object's lossy scale). Concave meshes collide as
// their hull. Editing a mesh in place is not seen: call SetSharedMesh again after the edit.
#include "platform/physics/Collider.h"

#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"
#include "platform/mesh/Mesh.h"

#include <memory>

namespace eng {

class MeshCollider : public Collider {
public:
    static constexpr int kMaxHullPoints = 64;
    static void Reflect(Reflector& r);

    // --- mesh ---
    // The shared mesh, or nullptr (then the collider collides as nothing; a mesh without
    // vertices does too, with a warning).
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_.asset; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    // Kept for templates that say so; the collider is always convex.
    bool convex() const { return convex_; }
    void SetConvex(bool on) { convex_ = on; }

private:
    std::unique_ptr<btCollisionShape> BuildShape(PhysicsWorld& world, Vec3& centre) override;

    AssetRef<Mesh> mesh_;
    bool convex_ = true;
};

}  // namespace eng
