#pragma once
// The screen in pixels, set by the window (on every resize) or by the headless size, and the
// safe area inside it that a notch, rounded corners or a home bar leave for the interface.
#include "platform/core/Math.h"

namespace eng {

// Pixels kept clear at each edge of the screen.
struct ScreenInsets {
    int top = 0, bottom = 0, left = 0, right = 0;
    friend bool operator==(const ScreenInsets&, const ScreenInsets&) = default;
};

class Screen {
public:
    static int width();   // 540 until set
    static int height();  // 960 until set
    static void SetSize(int width, int height);

    // The insets as given (negative values count as 0); the safe area never shrinks below a
    // quarter of either side, whatever they say.
    static ScreenInsets safeInsets();
    static void SetSafeArea(ScreenInsets insets);
    // The safe rectangle in pixels, bottom-left origin.
    static Rect safeArea();

    // Grows on every change of size or safe area, so a layout can tell that it is stale.
    static unsigned revision();
};

}  // namespace eng
