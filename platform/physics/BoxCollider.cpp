/*
 * Turns a size and a centre into a Bullet box for the physics world. The setters store their value
 * first and then call ShapeChanged, because a rebuild reads the fields again through BuildShape.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/physics/PhysicsBody_internal.h"

#include <algorithm>

namespace eng {

HEAP_COMPONENT(BoxCollider);

void BoxCollider::Reflect(Reflector& r) {
    r.Field("size", &BoxCollider::size_);
    r.Field("center", &BoxCollider::center_);
}

void BoxCollider::SetSize(Vec3 size) {
    size_ = glm::max(glm::abs(size), Vec3(1e-4f));
    ShapeChanged();
}

void BoxCollider::SetCenter(Vec3 center) {
    center_ = center;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(PhysicsWorld&, Vec3& centre) {
    // Reflect exposes size_ directly, past the clamp in SetSize, so the clamp is repeated. Sides
    // (4, 3, 0.1) give halves (2, 1.5, 0.05), and the margin below becomes 0.01 instead of 0.04.
    const Vec3 half = glm::max(glm::abs(size_), Vec3(1e-4f)) * 0.5f;
    auto shape = std::make_unique<btBoxShape>(ToBt(half));
    // Bullet keeps a box's margin inside its sides; a thin wall needs a thin one.
    shape->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
    centre = center_;
    return shape;
}

}  // namespace eng
