/*
 * Keeps the hub's component registration and its out-of-line destructor together.
 */
#include "hub/EventManager.h"

#include "platform/core/ComponentRegistry.h"

namespace GameMain::Runtime {

HEAP_COMPONENT(EventManager);

EventManager::~EventManager() = default;

}  // namespace GameMain::Runtime
