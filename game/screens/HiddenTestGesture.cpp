/*
 * Keeps the times of recent clicks in a sliding window and opens UITest when enough of them fall
 * inside it.
 */
#include "game/screens/HiddenTestGesture.h"

#include "game/screens/UITest.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Time.h"

namespace GameMain::Runtime {

HEAP_COMPONENT(HiddenTestGesture);

void HiddenTestGesture::Reflect(eng::Reflector& r) {
    r.Field("Taps", &HiddenTestGesture::Taps);
    r.Field("Seconds", &HiddenTestGesture::Seconds);
}

bool HiddenTestGesture::Tap(float now) {
    tapTimes_.push_back(now);
    while (!tapTimes_.empty() && now - tapTimes_.front() > Seconds) tapTimes_.pop_front();
    while (static_cast<int>(tapTimes_.size()) > Taps) tapTimes_.pop_front();
    if (static_cast<int>(tapTimes_.size()) < Taps) return false;
    // Starts afresh, so the next tap does not complete the gesture again.
    tapTimes_.clear();
    return true;
}

void HiddenTestGesture::OnPointerClick(eng::PointerEventData& e) {
    (void)e;
    // Unscaled: the level select may sit under a paused time scale.
    if (Tap(eng::Time::unscaledTime())) UITest::Open();
}

void HiddenTestGesture::OnDisable() { tapTimes_.clear(); }

}  // namespace GameMain::Runtime
