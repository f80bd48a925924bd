#pragma once
// A pressable control: click listeners run on a tap that lands on it while it is usable; the
// press scales it to 0.94 over 0.06 s and release brings it back with an out-back over 0.15 s.
#include "platform/core/Math.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace eng {

class Button : public Selectable, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
public:
    static void Reflect(Reflector& r);

    // --- listeners ---
    UiEvent<> onClick;

    // --- press feedback ---
    static constexpr float kPressedScale = 0.94f;
    static constexpr float kPressSeconds = 0.06f;
    static constexpr float kReleaseSeconds = 0.15f;
    bool pressFeedback = true;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void Update() override;
    void OnDisable() override;

private:
    enum class Phase { Idle, Pressing, Releasing };
    Phase phase_ = Phase::Idle;
    float elapsed_ = 0;
    float fromFactor_ = 1;  // the scale factor the current phase starts from
    Vec3 restScale_{1.0f};  // the local scale outside of feedback
};

}  // namespace eng
