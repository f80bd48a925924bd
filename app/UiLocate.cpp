/*
 * Answers three questions about a scene object by walking the transform tree: its path, whether it
 * lies under another object, and which screen point is its centre.
 */
#include "app/UiLocate.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace app {

std::string PathOf(const eng::SceneObject* object) {
    std::string path = object->name();
    // Names are put in front while climbing: "Btn_Close", then "Panel/Btn_Close", until there is
    // no parent.
    for (eng::Transform* t = object->transform().parent(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
    return path;
}

bool IsInside(const eng::SceneObject* object, const eng::SceneObject* ancestor) {
    for (const eng::Transform* t = &object->transform(); t; t = t->parent())
        if (t->gameObject() == ancestor) return true;
    return false;
}

std::optional<eng::Vec2> ScreenCentre(eng::SceneObject* object) {
    auto* rect = object->GetComponent<eng::RectTransform>();
    auto* graphic = object->GetComponent<eng::Graphic>();
    // A graphic knows its canvas; other elements use the one found through their parents.
    eng::Canvas* canvas = graphic ? graphic->canvas() : object->GetComponentInParent<eng::Canvas>();
    if (!rect || !canvas) return std::nullopt;
    eng::Vec3 corners[4];
    rect->GetWorldCorners(corners);
    eng::Canvas* root = canvas->rootCanvas();
    // Corners 0 and 2 are diagonal, so their mean is the centre: (0,0) and (100,40) give (50,20).
    return (root ? root : canvas)->WorldToScreen((corners[0] + corners[2]) * 0.5f);
}

}  // namespace app
