#include "platform/physics/DragDynamicsWorld_internal.h"

#include "platform/physics/PhysicsBody_internal.h"

namespace eng {

void DragDynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject()) continue;
        if (body->isActive()) {
            body->integrateVelocities(timeStep);
            // Integrated here, so the solver must not add them a second time.
            body->clearForces();
            const auto* b = static_cast<const PhysicsBody*>(body->getUserPointer());
            const btScalar linear = btScalar(1) / (btScalar(1) + b->drag * timeStep);
            const btScalar angular = btScalar(1) / (btScalar(1) + b->angularDrag * timeStep);
            body->setLinearVelocity(body->getLinearVelocity() * linear);
            // The angular factor also stops spin already present about a frozen axis.
            body->setAngularVelocity(body->getAngularVelocity() * body->getAngularFactor() * angular);
        }
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
}

}  // namespace eng
