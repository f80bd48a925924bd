#pragma once
// An on/off control: a tap flips it; the check graphic shows while on; listeners hear changes.
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace eng {

class Graphic;

class Toggle : public Selectable, public PointerClickHandler {
public:
    static void Reflect(Reflector& r);
    void OnEnable() override;

    // --- state ---
    bool isOn() const { return isOn_; }
    // Notifies onValueChanged when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    Ref<Graphic> graphic;  // the check mark
    UiEvent<bool> onValueChanged;

    void OnPointerClick(PointerEventData& e) override;

private:
    void ShowGraphic();
    bool isOn_ = true;
};

}  // namespace eng
