#pragma once
// Runs delayed actions and two layout chores on the frame loop of a singleton that lives for the
// whole run, so callers need no routine of their own. The routines belong to the singleton: a
// delayed action still runs when its caller has been disabled or destroyed meanwhile (a caller
// that may be gone guards its action with a Ref).
#include <functional>

#include "hub/MonoSingleton.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace eng {
class RectTransform;
}

namespace Qel {

class MonoExtension : public GameMain::Runtime::MonoSingleton<MonoExtension> {
public:
    // Out of line, so that using the helper links in its type registration.
    ~MonoExtension() override;

    // --- delayed actions ---
    // Runs `act` once after `time` seconds of scaled game time; an empty `act` only waits. Never
    // runs inside the call: a time of 0 or less runs on the next frame.
    void Delay(float time, std::function<void()> act);

    // --- layout chores ---
    // At the end of each of the next three frames, rebuilds the layout of every active
    // rectangle under `Rect`, `Rect` included. Stops early if `Rect` is destroyed.
    void RefreshLayout(eng::RectTransform* Rect);
    // After two frames, stands `left` and `right` side by side, `midInterval` apart, the pair
    // centred on the parent's origin (by their widths, for centred pivots); y is kept, z is 0.
    void SetMiddleAnchor(eng::RectTransform* left, eng::RectTransform* right, float midInterval);

private:
    static eng::Routine DelayRoutine(float time, std::function<void()> act);
    static eng::Routine RefreshLayoutRoutine(eng::Ref<eng::RectTransform> rect);
    static eng::Routine SetMiddleAnchorRoutine(eng::Ref<eng::RectTransform> left, eng::Ref<eng::RectTransform> right,
                                               float midInterval);
};

}  // namespace Qel
