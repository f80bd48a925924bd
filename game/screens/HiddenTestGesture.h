#pragma once
// The testers' way into the hidden test panel: five taps on the element that carries this
// component (the level select's title) within two seconds open UITest. The element must be a
// raycast target. Anything fewer, or slower, does nothing a player would notice.
#include <deque>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/ui/PointerEvents.h"

namespace GameMain::Runtime {

class HiddenTestGesture : public eng::Component, public eng::PointerClickHandler {
public:
    static void Reflect(eng::Reflector& r);
    void OnPointerClick(eng::PointerEventData& e) override;
    void OnDisable() override;

    // Counts one tap at `now` (unscaled seconds); true when it completes the gesture.
    bool Tap(float now);

    int Taps = 5;          // taps needed
    float Seconds = 2.0f;  // within this span, first to last

private:
    std::deque<float> tapTimes_;  // recent taps, oldest first; never more than Taps
};

}  // namespace GameMain::Runtime
