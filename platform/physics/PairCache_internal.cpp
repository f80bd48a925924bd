/*
 * Keeps, beside Bullet's hashed pair cache, a list of partners on each PhysicsBody, so the pairs
 * of one proxy are found without walking all pairs. Adding and removing a pair update the lists of
 * both sides, and the two per-proxy operations read them. The rule to keep is that a pair in the
 * cache stands once in each partner list.
 */
#include "platform/physics/PairCache_internal.h"

#include "platform/physics/PhysicsBody_internal.h"

#include <algorithm>

namespace eng {

namespace {
// Every proxy of the world belongs to a body of ours; the list lives there.
std::vector<btBroadphaseProxy*>* Partners(const btBroadphaseProxy* proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    auto* body = object ? static_cast<PhysicsBody*>(object->getUserPointer()) : nullptr;
    // Null when the proxy leads to no PhysicsBody; the per-proxy operations then fall back to
    // Bullet's own walk.
    return body ? &body->partners : nullptr;
}

void Unlink(const btBroadphaseProxy* from, btBroadphaseProxy* partner) {
    if (auto* list = Partners(from)) {
        // The order of partners carries no meaning, so the last entry fills the gap and nothing
        // else has to move.
        auto it = std::find(list->begin(), list->end(), partner);
        if (it != list->end()) {
            *it = list->back();
            list->pop_back();
        }
    }
}
}  // namespace

btBroadphasePair* IndexedPairCache::addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) {
    const int before = getNumOverlappingPairs();
    btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(a, b);
    // Bullet returns the existing pair for a repeated add and null for a filtered one. Only a
    // grown count means a new pair, so the lists get no duplicates.
    if (getNumOverlappingPairs() > before) {
        if (auto* list = Partners(a)) list->push_back(b);
        if (auto* list = Partners(b)) list->push_back(a);
    }
    return pair;
}

void* IndexedPairCache::removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher* dispatcher) {
    const int before = getNumOverlappingPairs();
    void* userData = btHashedOverlappingPairCache::removeOverlappingPair(a, b, dispatcher);
    // An unknown pair leaves the count as it was, and then the lists must stay as they are too.
    if (getNumOverlappingPairs() < before) {
        Unlink(a, b);
        Unlink(b, a);
    }
    return userData;
}

void IndexedPairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    const auto* list = Partners(proxy);
    if (!list) return btHashedOverlappingPairCache::cleanProxyFromPairs(proxy, dispatcher);
    // Cleaning frees a pair's collision algorithm but leaves the pair in the cache, so the list
    // does not change during this loop.
    for (btBroadphaseProxy* partner : *list)
        if (btBroadphasePair* pair = findPair(proxy, partner)) cleanOverlappingPair(*pair, dispatcher);
}

void IndexedPairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    auto* list = Partners(proxy);
    if (!list) return btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(proxy, dispatcher);
    // Each removal also unlinks the partner from this very list, which would upset an iterator.
    // Taking the last entry until none is left avoids that.
    while (!list->empty()) {
        btBroadphaseProxy* partner = list->back();
        const size_t size = list->size();
        removeOverlappingPair(proxy, partner, dispatcher);
        // A pair the cache did not hold (it cannot happen) must not stall the loop.
        if (list->size() == size) list->pop_back();
    }
}

}  // namespace eng
