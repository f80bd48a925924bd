/*
 * Holds one size for the whole program; a zero or negative side becomes 1.
 */
#include "platform/core/Screen.h"

namespace eng {
namespace {
int gWidth = 540;
int gHeight = 960;
}  // namespace

int Screen::width() { return gWidth; }
int Screen::height() { return gHeight; }
void Screen::SetSize(int width, int height) {
    gWidth = width > 0 ? width : 1;
    gHeight = height > 0 ? height : 1;
}

}  // namespace eng
