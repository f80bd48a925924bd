#pragma once
// The base of the controls the player works (Button, Toggle, Dropdown, InputField): the usable
// flag, combined with any CanvasGroup above that turns interaction off. A control takes presses
// only once it can be seen whole: while a CanvasGroup above is below full opacity (a button
// fading in) it is not usable, so nothing is bought or closed by a press on what is not there.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace eng {

class Graphic;

class Selectable : public Component {
public:
    static void Reflect(Reflector& r);

    bool interactable = true;
    Ref<Graphic> targetGraphic;  // the picture the control shows (its hit area in templates)

    // Usable now: interactable, active and enabled, no CanvasGroup above forbids it, and every
    // CanvasGroup above is fully opaque.
    bool IsInteractable() const;

    // The opacity from which a control under CanvasGroups counts as seen (a fade ends on 1).
    static constexpr float kSeenAlpha = 0.999f;
};

}  // namespace eng
