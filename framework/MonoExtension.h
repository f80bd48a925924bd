#pragma once
// Runs delayed actions on the frame loop of a singleton that lives for the whole run, so callers
// need no routine of their own: a delayed action still runs when its caller has been disabled or
// destroyed meanwhile (a caller that may be gone guards its action with a Ref).
#include <functional>

#include "game/core/MonoSingleton.h"
#include "platform/core/Routine.h"

namespace Qel {

class MonoExtension : public GameMain::Runtime::MonoSingleton<MonoExtension> {
public:
    // --- delayed actions ---
    // Runs `act` once after `time` seconds of scaled game time; an empty `act` only waits. Never
    // runs inside the call: a time of 0 or less runs on the next frame.
    void Delay(float time, std::function<void()> act);

private:
    static eng::Routine DelayRoutine(float time, std::function<void()> act);
};

}  // namespace Qel
