#pragma once
// Where a UI element is for a player's finger: shared by the drive's clicks and the autoplay's
// taps, so that both press exactly what a player would.
#include <optional>
#include <string>

#include "platform/core/Math.h"

namespace eng {
class SceneObject;
}

namespace app {

// "Canvas/Panel/Btn_Close": the object's names from its root down.
std::string PathOf(const eng::SceneObject* object);
// Whether `object` is `ancestor` or lies under it.
bool IsInside(const eng::SceneObject* object, const eng::SceneObject* ancestor);
// The element's centre in screen pixels, through its root canvas; none off any canvas.
std::optional<eng::Vec2> ScreenCentre(eng::SceneObject* object);
// The element's rectangle (or `local`, a rectangle in its rectangle's space) in screen pixels:
// bottom-left origin, the bounds of its corners as drawn, scale included; none off any canvas.
std::optional<eng::Rect> ScreenRect(eng::SceneObject* object, const eng::Rect* local = nullptr);
// Whether a screen point lies on the screen.
bool OnScreen(eng::Vec2 point);

}  // namespace app
