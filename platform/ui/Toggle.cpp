/*
 * Keeps a toggle's on/off value, its check graphic and its listeners in step: a tap or SetIsOn
 * goes through SetIsOnWithoutNotify, which stores the value and shows or hides the graphic before
 * listeners hear of it.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"

namespace eng {

HEAP_COMPONENT(Toggle);

void Toggle::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    r.Field("isOn", &Toggle::isOn_);
    r.Ref("graphic", &Toggle::graphic);
}

// isOn_ is a reflected field and can be filled in without a setter, so the graphic is matched to
// it here.
void Toggle::OnEnable() { ShowGraphic(); }

void Toggle::SetIsOn(bool on) {
    // Setting the value it already has returns early, so listeners hear real changes only.
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

}  // namespace eng
