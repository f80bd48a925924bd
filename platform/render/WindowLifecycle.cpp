// The window's side of the app lifecycle, the same on every device.
#include "platform/render/Window.h"

#include "platform/input/Input.h"

namespace eng {

void Window::SetForeground(bool foreground) {
    if (foreground == foreground_) return;
    foreground_ = foreground;
    // A finger held while the app was away would otherwise stay down for ever.
    Input::Reset();
    if (onLifecycle_) onLifecycle_(foreground);
}

}  // namespace eng
