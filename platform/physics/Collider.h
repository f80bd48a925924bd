#pragma once
// The base of every collider: a shape on its object that ray casts hit and bodies touch. It
// belongs to the Rigidbody on the same object when there is one, else it is static (walls,
// floor). It follows the object's pose and lossy scale. Only an enabled collider on an active
// object takes part; the object's layer (0..31) picks what it collides with and which ray
// casts see it.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <memory>

class btCollisionShape;

namespace eng {

class PhysicsWorld;
class Rigidbody;
struct PhysicsBody;

class Collider : public Component {
public:
    ~Collider() override;

    // --- queries ---
    // The body it moves with, or nullptr for a static collider (or one not in a PhysicsWorld).
    Rigidbody* attachedRigidbody() const;
    // The world-space box around the shape as the physics world holds it (zero when outside it).
    Bounds bounds() const;

    // --- hooks ---
    void OnEnable() override;
    void OnDisable() override;

protected:
    // Subclasses call this when their shape changed (size, centre, mesh).
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    // A new shape in object space, unscaled and centred on `centre` (the shape's own middle,
    // which becomes the centre of mass); nullptr when there is nothing to collide with.
    virtual std::unique_ptr<btCollisionShape> BuildShape(PhysicsWorld& world, Vec3& centre) = 0;

    PhysicsWorld* world_ = nullptr;  // set from OnEnable to OnDisable (or the world's end)
    PhysicsBody* body_ = nullptr;
};

}  // namespace eng
