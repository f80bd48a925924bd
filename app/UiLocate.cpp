/*
 * Answers where a scene object sits, by name path, by ancestry and in screen pixels. ScreenCentre
 * and ScreenRect share ScreenCorners, which takes a rectangle's corners from local to world space
 * and then through a canvas to pixels. Nothing is cached, so a result describes the layout at the
 * time of the call.
 */
#include "app/UiLocate.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace app {

std::string PathOf(const eng::SceneObject* object) {
    std::string path = object->name();
    // Each parent's name goes in front: "Btn_Close", then "Panel/Btn_Close", then
    // "Canvas/Panel/Btn_Close".
    for (eng::Transform* t = object->transform().parent(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
    return path;
}

bool IsInside(const eng::SceneObject* object, const eng::SceneObject* ancestor) {
    for (const eng::Transform* t = &object->transform(); t; t = t->parent())
        if (t->gameObject() == ancestor) return true;
    return false;
}

namespace {
// The corners of `local` (the element's rectangle space; its own rectangle when none) in screen
// pixels, through its root canvas.
bool ScreenCorners(eng::SceneObject* object, const eng::Rect* local, eng::Vec2 out[4]) {
    auto* rect = object->GetComponent<eng::RectTransform>();
    auto* graphic = object->GetComponent<eng::Graphic>();
    eng::Canvas* canvas = graphic ? graphic->canvas() : object->GetComponentInParent<eng::Canvas>();
    if (!rect || !canvas) return false;
    const eng::Rect r = local ? *local : rect->rect();
    // The corners run around the rectangle, so 0 and 2 are diagonal; ScreenCentre relies on that
    // order.
    const eng::Vec3 corners[4] = {{r.xMin(), r.yMin(), 0}, {r.xMin(), r.yMax(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMax(), r.yMin(), 0}};
    eng::Canvas* root = canvas->rootCanvas();
    for (int i = 0; i < 4; ++i) out[i] = (root ? root : canvas)->WorldToScreen(object->transform().TransformPoint(corners[i]));
    return true;
}
}  // namespace

std::optional<eng::Vec2> ScreenCentre(eng::SceneObject* object) {
    eng::Vec2 c[4];
    if (!ScreenCorners(object, nullptr, c)) return std::nullopt;
    // The midpoint of a diagonal stays the centre under rotation: (100, 200) and (300, 260) give
    // (200, 230).
    return (c[0] + c[2]) * 0.5f;
}

std::optional<eng::Rect> ScreenRect(eng::SceneObject* object, const eng::Rect* local) {
    eng::Vec2 c[4];
    if (!ScreenCorners(object, local, c)) return std::nullopt;
    eng::Vec2 lo = c[0], hi = c[0];
    // All four corners count, since on a rotated or mirrored element any of them may be the
    // extreme.
    for (const eng::Vec2& p : c) lo = glm::min(lo, p), hi = glm::max(hi, p);
    return eng::Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool OnScreen(eng::Vec2 p) {
    // The far edges are excluded: at width 540, x = 539.5 is on the screen and 540 is not.
    return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(eng::Screen::width()) &&
           p.y < static_cast<float>(eng::Screen::height());
}

}  // namespace app
