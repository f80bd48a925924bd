#pragma once
// Clips everything below it to its rectangle, for drawing and for hits (Unity's RectMask2D).
// Nested masks intersect.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"

namespace eng {

class RectMask : public Component {
public:
    static void Reflect(Reflector& r) { (void)r; }
    ~RectMask() override;
    void Awake() override;
    // Canvases keep their draw lists (and masks) until masks come or go.
    void OnEnable() override;
    void OnDisable() override;
    // The rectangle in screen pixels (the bounding box of its corners on the screen).
    Rect ScreenRect() const;
};

}  // namespace eng
