#pragma once
// Internal to platform/physics: Bullet's hashed pair cache that also knows each body's partners.
// Bullet finds the pairs of a body it removes by walking every pair of the world, twice; with
// this index a removal costs the body's own pairs. A level's end removes hundreds of bodies
// from a heap of thousands of pairs, and every body made anew (a collider joining its
// Rigidbody) is removed and added once.
#include <btBulletDynamicsCommon.h>

namespace eng {

class IndexedPairCache : public btHashedOverlappingPairCache {
public:
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override;
    void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher* dispatcher) override;
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
};

}  // namespace eng
