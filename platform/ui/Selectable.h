#pragma once
// The base of the controls the player works (Button, Toggle, Dropdown, InputField): the usable
// flag, combined with any CanvasGroup above that turns interaction off.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace eng {

class Graphic;

class Selectable : public Component {
public:
    static void Reflect(Reflector& r);

    bool interactable = true;
    Ref<Graphic> targetGraphic;  // the picture the control shows (its hit area in templates)

    // Usable now: interactable, active and enabled, and no CanvasGroup above forbids it.
    bool IsInteractable() const;
};

}  // namespace eng
