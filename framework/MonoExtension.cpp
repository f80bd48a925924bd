#include "framework/MonoExtension.h"

#include "platform/core/ComponentRegistry.h"

namespace Qel {

HEAP_COMPONENT(MonoExtension);

void MonoExtension::Delay(float time, std::function<void()> act) { StartRoutine(DelayRoutine(time, std::move(act))); }

eng::Routine MonoExtension::DelayRoutine(float time, std::function<void()> act) {
    // Zero or less still waits one frame.
    co_await eng::WaitForSeconds{time};
    if (act) act();
}

}  // namespace Qel
