/*
 * Stores a body's settings and routes motion calls either to the Bullet body or to the velocity
 * fields that stand in while there is none. OnEnable asks the PhysicsWorld to attach the
 * component; most setters store their value first and then push it through Refresh, which does
 * nothing without a body. Motion writes go through DynamicBody, which may thaw the body, while
 * reads look at body_ directly and so leave its state alone.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsBody_internal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorld_internal.h"

#include <algorithm>
#include <cmath>

namespace eng {

HEAP_COMPONENT(Rigidbody);

namespace {
// NaN and both infinities become 0, as negatives do: -2 gives 0, 0.3 stays 0.3.
float NonNegative(float v) { return std::isfinite(v) ? std::max(0.0f, v) : 0.0f; }
}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (world_ && body_) world_->Forget(*body_);
}

void Rigidbody::Reflect(Reflector& r) {
    r.Field("mass", &Rigidbody::mass_);
    r.Field("drag", &Rigidbody::drag_);
    r.Field("angularDrag", &Rigidbody::angularDrag_);
    r.Field("useGravity", &Rigidbody::useGravity_);
    r.Field("isKinematic", &Rigidbody::isKinematic_);
    r.Field("constraints", &Rigidbody::constraints_);
    r.Field("collisionDetectionMode", &Rigidbody::ccdMode_);
}

// --- hooks ---

void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Of(gameObject()->world()))
        w->Attach(*this);
    else
        WarnNoPhysicsWorld(*gameObject());
}

void Rigidbody::OnDisable() {
    // world_ is still null if OnEnable found no PhysicsWorld, and then there is nothing to detach.
    if (world_) world_->Detach(*this);
}

void Rigidbody::Refresh() {
    if (!world_ || !body_) return;
    // The scale passed in is the one the body already has, so this applies it again and does not
    // resize anything.
    world_->ApplyScale(*body_, body_->scale);
    world_->ApplyBodySettings(*body_);
}

// --- mass and drag ---

void Rigidbody::SetMass(float kg) {
    // Zero and negatives rise to 1e-7, while NaN and infinity fall back to the default of 1. Mass
    // must stay above zero because AddForce divides by it and Bullet treats a zero mass as static.
    mass_ = std::isfinite(kg) ? std::max(kg, 1e-7f) : 1.0f;
    Refresh();
}

void Rigidbody::SetDrag(float drag) {
    drag_ = NonNegative(drag);
    Refresh();
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = NonNegative(drag);
    Refresh();
}

// --- modes ---

void Rigidbody::SetUseGravity(bool on) {
    useGravity_ = on;
    Refresh();
}

void Rigidbody::SetIsKinematic(bool on) {
    // Unlike the other setters this one goes through Rebuild, so repeating the current mode
    // returns before that work.
    if (on == isKinematic_) return;
    isKinematic_ = on;
    if (world_ && body_) world_->Rebuild(*body_);
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    // The mask drops bits that name no axis: 5 is stored as 4, FreezePositionY.
    constraints_ = c & RigidbodyConstraints::FreezeAll;
    if (!body_) {
        // With no body the held velocities must lose their frozen axes here, or they would keep
        // motion the constraints forbid. FreezePositionY turns a velocity of (3, 5, 0) into (3, 0,
        // 0).
        auto keep = [c](RigidbodyConstraints axis) { return HasAny(c & axis) ? 0.0f : 1.0f; };
        velocity_ *= Vec3(keep(RigidbodyConstraints::FreezePositionX), keep(RigidbodyConstraints::FreezePositionY),
                          keep(RigidbodyConstraints::FreezePositionZ));
        angularVelocity_ *= Vec3(keep(RigidbodyConstraints::FreezeRotationX), keep(RigidbodyConstraints::FreezeRotationY),
                                 keep(RigidbodyConstraints::FreezeRotationZ));
    }
    Refresh();
}

void Rigidbody::SetFreezeRotation(bool on) {
    // Touches only the three rotation bits: FreezePositionY (4) becomes 116 when on, and 116 & 14
    // gives 4 again when off.
    SetConstraints(on ? constraints_ | RigidbodyConstraints::FreezeRotation
                      : constraints_ & ~RigidbodyConstraints::FreezeRotation);
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    ccdMode_ = mode;
    Refresh();
}

// --- motion ---

btRigidBody* Rigidbody::DynamicBody() {
    PhysicsBody* b = body_;
    // Thawing comes before the static test, so that the test judges the body as it is after the
    // thaw.
    if (b && b->frozen && world_) world_->Thaw(*b);
    return b && b->body && !b->body->isStaticOrKinematicObject() ? b->body.get() : nullptr;
}

Vec3 Rigidbody::velocity() const {
    if (body_ && body_->body) return ToVec3(body_->body->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(Vec3 v) {
    if (btRigidBody* body = DynamicBody()) {
        // Bullet's setter does not apply the linear factor itself, so an axis with factor 0 is
        // cleared here.
        body->setLinearVelocity(ToBt(v) * body->getLinearFactor());
        // A zero velocity does not call activate, so stopping a body is no reason to wake it.
        if (glm::dot(v, v) > 0) body->activate(true);
    } else {
        velocity_ = v;
    }
}

Vec3 Rigidbody::angularVelocity() const {
    if (body_ && body_->body) return ToVec3(body_->body->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
    if (btRigidBody* body = DynamicBody()) {
        body->setAngularVelocity(ToBt(w) * body->getAngularFactor());
        if (glm::dot(w, w) > 0) body->activate(true);
    } else {
        angularVelocity_ = w;
    }
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    btRigidBody* body = DynamicBody();
    // Kinematic bodies land here too, and the isKinematic_ tests make every mode do nothing for
    // them. Otherwise an impulse of 10 on a mass of 2 adds 5 to the held velocity.
    if (!body) {
        // Without a body only the immediate modes have something to change.
        if (!isKinematic_ && mode == ForceMode::Impulse) velocity_ += force / mass_;
        if (!isKinematic_ && mode == ForceMode::VelocityChange) velocity_ += force;
        return;
    }
    const btVector3 f = ToBt(force);
    switch (mode) {
    case ForceMode::Force: body->applyCentralForce(f); break;
    // Bullet divides by the mass, so multiplying first cancels it: 3 m/s² on a mass of 2 is
    // applied as 6 N and comes out as 3 again.
    case ForceMode::Acceleration: body->applyCentralForce(f * mass_); break;
    case ForceMode::Impulse: body->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: body->applyCentralImpulse(f * mass_); break;
    }
    // Bullet does not integrate a sleeping body, so without this the push would have no visible
    // effect.
    body->activate(true);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    btRigidBody* body = DynamicBody();
    if (!body) {
        // An impulse would need the inertia tensor, which only a body has, so just the mode that
        // ignores inertia works here.
        if (!isKinematic_ && mode == ForceMode::VelocityChange) angularVelocity_ += torque;
        return;
    }
    const btVector3 t = ToBt(torque);
    // Acceleration and VelocityChange ignore the inertia, as in Unity.
    const btMatrix3x3 inertia = body->getInvInertiaTensorWorld().inverse();
    switch (mode) {
    case ForceMode::Force: body->applyTorque(t); break;
    // Bullet multiplies a torque by the inverse inertia, so multiplying by the inertia first
    // leaves t itself as the angular acceleration.
    case ForceMode::Acceleration: body->applyTorque(inertia * t); break;
    case ForceMode::Impulse: body->applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange:
        // Writing the velocity directly avoids the inertia altogether, but the angular factor must
        // then be applied by hand.
        body->setAngularVelocity(body->getAngularVelocity() + t * body->getAngularFactor());
        break;
    }
    body->activate(true);
}

Vec3 Rigidbody::position() const {
    if (!body_ || !body_->body) return transform().position();
    const btTransform& pose = body_->body->getWorldTransform();
    // Bullet's origin is the centre of mass, so the offset is turned with the body and taken off.
    // With origin (0, 5, 0) and offset (0, 1, 0) an upright object is at (0, 4, 0); turned 180°
    // about x it is at (0, 6, 0).
    return ToVec3(pose.getOrigin()) - ToQuat(pose.getRotation()) * body_->comOffset();
}

Quat Rigidbody::rotation() const {
    if (!body_ || !body_->body) return transform().rotation();
    return glm::normalize(ToQuat(body_->body->getWorldTransform().getRotation()));
}

Vec3 Rigidbody::worldCenterOfMass() const {
    if (!body_ || !body_->body) return transform().position();
    return ToVec3(body_->body->getWorldTransform().getOrigin());
}

// --- rest ---

bool Rigidbody::IsSettled(float maxSpeed, float maxAngularSpeed) const {
    const Vec3 v = velocity(), w = angularVelocity();
    // Comparing squares avoids two square roots: a speed of 0.08 gives 0.0064, within the default
    // 0.1 squared, 0.01.
    return glm::dot(v, v) <= maxSpeed * maxSpeed && glm::dot(w, w) <= maxAngularSpeed * maxAngularSpeed;
}

bool Rigidbody::IsSleeping() const {
    return body_ && body_->body && body_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    if (btRigidBody* body = DynamicBody()) {
        // Both velocities are cleared first, or the body would carry its old motion on when it
        // wakes.
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    if (btRigidBody* body = DynamicBody()) body->activate(true);
}

}  // namespace eng
