#pragma once
// Internal to platform/physics: Bullet's discrete world with Unity's drag. Each step integrates
// gravity and forces, then multiplies the velocities by 1 / (1 + drag × dt), before contacts
// are solved; Bullet's own damping (a power law) is left at zero.
#include <btBulletDynamicsCommon.h>

namespace eng {

class DragDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void predictUnconstraintMotion(btScalar timeStep) override;
};

}  // namespace eng
