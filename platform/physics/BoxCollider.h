#pragma once
// A box collider: `size` and `center` in the object's local space, before its scale.
#include "platform/physics/Collider.h"

#include "platform/core/Reflect.h"

namespace eng {

class BoxCollider : public Collider {
public:
    static void Reflect(Reflector& r);

    // --- shape (local units) ---
    Vec3 size() const { return size_; }
    void SetSize(Vec3 size);  // each side clamped to at least 1e-4
    Vec3 center() const { return center_; }
    void SetCenter(Vec3 center);

private:
    std::unique_ptr<btCollisionShape> BuildShape(PhysicsWorld& world, Vec3& centre) override;

    Vec3 size_{1.0f};
    Vec3 center_{0.0f};
};

}  // namespace eng
