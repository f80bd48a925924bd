/*
 * Pointer events only choose a phase and note the scale it starts from; Update then eases the
 * scale each frame until a release ends in idle. Scales are factors of a rest scale, and clicks
 * reach listeners apart from the animation.
 */
#include "platform/ui/Button.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/tween/Ease.h"

namespace eng {

HEAP_COMPONENT(Button);

void Button::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    r.Field("pressFeedback", &Button::pressFeedback);
}

void Button::OnPointerDown(PointerEventData&) {
    if (!IsInteractable() || !pressFeedback) return;
    // Taken only from idle: a press during the release would otherwise store a half-shrunk scale
    // as the rest.
    if (phase_ == Phase::Idle) restScale_ = transform().localScale();
    // Starts from the present factor so a re-press doesn't jump: 1.94 over a rest of 2 gives 0.97.
    fromFactor_ = restScale_.x != 0 ? transform().localScale().x / restScale_.x : 1.0f;
    phase_ = Phase::Pressing;
    elapsed_ = 0;
}

void Button::OnPointerUp(PointerEventData&) {
    if (phase_ == Phase::Idle) return;
    fromFactor_ = restScale_.x != 0 ? transform().localScale().x / restScale_.x : 1.0f;
    phase_ = Phase::Releasing;
    elapsed_ = 0;
}

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

void Button::Update() {
    if (phase_ == Phase::Idle) return;
    // Unscaled time: feedback must answer at once even while the game is paused.
    elapsed_ += Time::unscaledDeltaTime();
    float factor;
    if (phase_ == Phase::Pressing) {
        const float t = std::min(1.0f, elapsed_ / kPressSeconds);
        factor = Mathf::LerpUnclamped(fromFactor_, kPressedScale, EaseValue(Ease::OutQuad, t));
    } else {
        const float t = std::min(1.0f, elapsed_ / kReleaseSeconds);
        // Unclamped, so out-back can overshoot 1.
        factor = Mathf::LerpUnclamped(fromFactor_, 1.0f, EaseValue(Ease::OutBack, t));
        if (t >= 1) phase_ = Phase::Idle;
    }
    transform().SetLocalScale(restScale_ * factor);
}

void Button::OnDisable() {
    // A button hidden mid-press must not come back shrunk.
    if (phase_ != Phase::Idle) transform().SetLocalScale(restScale_);
    phase_ = Phase::Idle;
}

}  // namespace eng
