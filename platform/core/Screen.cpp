/*
 * Holds the screen size and safe-area insets in file-wide state, and raises one revision number
 * whenever a setter really changes either. Insets are stored untrimmed and fitted to the size on
 * each read of the safe rectangle.
 */
#include "platform/core/Screen.h"

#include <algorithm>

namespace eng {
namespace {
int gWidth = 540;
int gHeight = 960;
ScreenInsets gInsets;
unsigned gRevision = 0;

// An inset pair trimmed so that at least a quarter of the side stays between them.
void Trim(int side, int& a, int& b) {
    a = std::max(0, a);
    b = std::max(0, b);
    const int most = side - side / 4;
    if (a + b > most) {
        const int total = a + b;
        // Shrinks both insets in proportion, multiplying in 64 bits so the product cannot
        // overflow. With side 540, most is 405, so 300 and 300 become 202 and 203, leaving 135.
        a = static_cast<int>(static_cast<long long>(a) * most / total);
        b = most - a;
    }
}
}  // namespace

int Screen::width() { return gWidth; }
int Screen::height() { return gHeight; }

void Screen::SetSize(int width, int height) {
    width = width > 0 ? width : 1;
    height = height > 0 ? height : 1;
    if (width == gWidth && height == gHeight) return;
    gWidth = width;
    gHeight = height;
    ++gRevision;
}

ScreenInsets Screen::safeInsets() { return gInsets; }

void Screen::SetSafeArea(ScreenInsets insets) {
    insets.top = std::max(0, insets.top);
    insets.bottom = std::max(0, insets.bottom);
    insets.left = std::max(0, insets.left);
    insets.right = std::max(0, insets.right);
    if (insets == gInsets) return;
    gInsets = insets;
    ++gRevision;
}

Rect Screen::safeArea() {
    // Trims a copy, so a larger size later gets the full insets back.
    ScreenInsets i = gInsets;
    Trim(gWidth, i.left, i.right);
    Trim(gHeight, i.bottom, i.top);
    return {static_cast<float>(i.left), static_cast<float>(i.bottom), static_cast<float>(gWidth - i.left - i.right),
            static_cast<float>(gHeight - i.top - i.bottom)};
}

unsigned Screen::revision() { return gRevision; }

}  // namespace eng
