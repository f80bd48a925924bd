#pragma once
// The screen in pixels, set by the window (on every resize) or by the headless size.
namespace eng {

class Screen {
public:
    static int width();   // 540 until set
    static int height();  // 960 until set
    static void SetSize(int width, int height);
};

}  // namespace eng
