#pragma once
// The SDL window with its OpenGL ES 3.0 context, and the app lifecycle. Pumping events feeds
// the pointer and typed text to Input and the drawable size to Screen, and reports the app
// leaving for the background and coming back (others pause and resume music on it).
#include <functional>
#include <memory>
#include <string>

namespace eng {

struct WindowOptions {
    std::string title = "Heap Trio";
    int width = 540;   // window size in screen points; high-DPI screens get more pixels
    int height = 960;
    bool resizable = true;
    bool vsync = true;
    // A hidden window still renders: used with the offscreen video driver for headless pictures.
    bool hidden = false;
};

class Window {
public:
    // --- open and close ---
    // Opens the window and its GL ES 3.0 context and makes it current. nullptr and `error` when
    // the video driver or the context cannot be had.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Picks a video driver for a run without a display: keeps SDL_VIDEODRIVER when it is set,
    // otherwise "x11" when DISPLAY is set and "offscreen" (EGL on Mesa) when it is not. Call
    // before Open; SDL's silent fallback is never relied on.
    static void ChooseHeadlessVideoDriver();

    // --- per frame ---
    // Handles pending events. Returns false once the user asked to close the window.
    bool PumpEvents();
    // Shows the frame just drawn.
    void Present();

    // --- size ---
    int drawableWidth() const { return drawableWidth_; }
    int drawableHeight() const { return drawableHeight_; }
    // Asks for a new size in screen points, as a user dragging the window's edge would; Screen
    // takes the drawable size the window then has.
    void SetSize(int width, int height);
    std::string videoDriver() const;

    // --- lifecycle ---
    // Called with false when the app goes to the background (minimised, focus lost, or the
    // mobile WILLENTERBACKGROUND) and true when it comes back; only on a change.
    void SetLifecycleCallback(std::function<void(bool foreground)> callback) { onLifecycle_ = std::move(callback); }
    bool inForeground() const { return foreground_; }

private:
    Window() = default;
    void RefreshSize();
    void SetForeground(bool foreground);

    void* window_ = nullptr;   // SDL_Window
    void* context_ = nullptr;  // SDL_GLContext
    int windowWidth_ = 0, windowHeight_ = 0;
    int drawableWidth_ = 0, drawableHeight_ = 0;
    bool foreground_ = true;
    bool textInput_ = false;
    std::function<void(bool)> onLifecycle_;
};

}  // namespace eng
