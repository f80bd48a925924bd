#pragma once
// Keeps its element on the screen's safe area (what a notch, rounded corners or a home bar
// leave), narrowed to a column of at most `maxAspect` (width over height) in the middle of it:
// a phone-shaped play column on a tablet or a desktop window. Its parent must cover the whole
// screen (the root canvas, or an element stretched over it). The layout pass runs it.
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "platform/ui/LayoutSelfController.h"

namespace eng {

class SafeArea : public LayoutSelfController {
public:
    static void Reflect(Reflector& r);

    // Width over height the element may take at most; 0: all of the safe area's width.
    float maxAspect = 0;

    // The rectangle in screen pixels (bottom-left origin) the element covers on this screen.
    static Rect ScreenRect(float maxAspect);
    // Sets the anchors to that rectangle now (with no offsets), when they are not there yet.
    void Fit();
    void SetLayout() override { Fit(); }
};

}  // namespace eng
