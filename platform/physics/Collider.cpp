/*
 * Ties a collider's life to the physics world: enabling attaches it, disabling detaches it, and a
 * changed shape has its whole body rebuilt. The Bullet objects live in the PhysicsBody, so queries
 * go through body_ and give an empty answer while it is null.
 */
#include "platform/physics/Collider.h"

#include "platform/core/SceneObject.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsBody_internal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorld_internal.h"

namespace eng {

Collider::~Collider() {
    if (world_ && body_) world_->Forget(*body_);
}

Rigidbody* Collider::attachedRigidbody() const { return body_ ? body_->rigidbody : nullptr; }

Bounds Collider::bounds() const {
    if (!body_ || !body_->body) return Bounds{};
    const PhysicsBody& b = *body_;
    for (size_t part = 0; part < b.partCollider.size(); ++part) {
        // Parts and colliders are numbered apart, since a collider without a shape has no part. If
        // collider 0 is shapeless, partCollider is {1, 2} and collider 2 is compound child 1.
        const size_t index = static_cast<size_t>(b.partCollider[part]);
        if (b.colliders[index] != this) continue;
        btTransform pose = b.body->getWorldTransform();
        if (b.compound) pose = pose * b.compound->getChildTransform(static_cast<int>(part));
        btVector3 lo, hi;
        b.shapes[index]->getAabb(pose, lo, hi);
        Bounds out;
        out.SetMinMax(ToVec3(lo), ToVec3(hi));
        return out;
    }
    return Bounds{};
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Of(gameObject()->world()))
        w->Attach(*this);
    else
        WarnNoPhysicsWorld(*gameObject());
}

void Collider::OnDisable() {
    if (world_) world_->Detach(*this);
}

void Collider::ShapeChanged() {
    // Outside a world the setters only store their values; there is no body to rebuild yet.
    if (world_ && body_) world_->Rebuild(*body_);
}

}  // namespace eng
