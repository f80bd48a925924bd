/*
 * Decides at each call whether a control is usable, testing its own flags first, so CanvasGroups
 * are asked only when those pass.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace eng {

void Selectable::Reflect(Reflector& r) {
    r.Field("interactable", &Selectable::interactable);
    r.Ref("targetGraphic", &Selectable::targetGraphic);
}

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(transform()) &&
           CanvasGroup::EffectiveAlpha(transform()) >= kSeenAlpha;
}

}  // namespace eng
