#pragma once
// Alpha, interactability and raycast blocking for a subtree. Effects multiply (alpha) or
// combine (the flags) up the hierarchy until a group that ignores its parents.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace eng {

class Transform;

class CanvasGroup : public Component {
public:
    static void Reflect(Reflector& r);
    ~CanvasGroup() override;
    void OnEnable() override;
    void OnDisable() override;

    // --- settings ---
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;  // false: nothing below catches the pointer
    bool ignoreParentGroups = false;

    // --- what an element under `t` inherits (active, enabled groups only) ---
    static float EffectiveAlpha(const Transform& t);
    static bool AllowsInteraction(const Transform& t);
    static bool AllowsRaycasts(const Transform& t);

private:
    bool listed_ = false;  // among the enabled groups (prototypes never are)
};

}  // namespace eng
