/*
 * Creates an SDL window with a GL ES context, then turns SDL's event queue into calls on Input and
 * SetForeground. Open hands both handles to a Window, whose destructor gives them back.
 * RefreshSize keeps the window's size in points beside its drawable size in pixels, and PumpEvents
 * uses the ratio of the two to place the mouse in the same pixels that Screen was given.
 */
#include "platform/render/Window.h"

#include <SDL2/SDL.h>

#include <cstdlib>

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/DriverAllocations_internal.h"

namespace eng {
namespace {

SDL_Window* Sdl(void* w) { return static_cast<SDL_Window*>(w); }

}  // namespace

void Window::ChooseHeadlessVideoDriver() {
    // A variable set to an empty string still counts as set here, while an empty DISPLAY below
    // counts as no display.
    if (std::getenv("SDL_VIDEODRIVER")) return;
    const char* display = std::getenv("DISPLAY");
    setenv("SDL_VIDEODRIVER", display && *display ? "x11" : "offscreen", 1);
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    IgnoreDriverAllocations();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("video init failed: ") + SDL_GetError();
        return nullptr;
    }
    // SDL reads these attributes while it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // 3D draws into our own multisampled target
    // Window multisampling reports samples on Mesa but does not smooth; the renderer resolves its own.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    // With both hints off SDL makes no mouse events from touches nor touches from the mouse;
    // otherwise one press could reach Input twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    SDL_Window* sdlWindow = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                             options.width, options.height, flags);
    if (!sdlWindow) {
        // The driver's name can be null, which must not be added to a string. The message is built
        // before the subsystem quits, while the name and the error can still be read.
        error = std::string("window creation failed (video driver ") + (SDL_GetCurrentVideoDriver() ?: "none") +
                "): " + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
    if (!context) {
        error = std::string("GL ES 3.0 context creation failed: ") + SDL_GetError();
        // No Window owns these handles yet, so each failure path undoes by hand what came before
        // it, in reverse.
        SDL_DestroyWindow(sdlWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_GL_MakeCurrent(sdlWindow, context);
    // The swap interval belongs to the current context, hence after MakeCurrent. A refusal is only
    // logged and the window still opens.
    if (options.vsync && SDL_GL_SetSwapInterval(1) != 0) {
        Log::Warning(std::string("vsync unavailable: ") + SDL_GetError());
    } else if (!options.vsync) {
        SDL_GL_SetSwapInterval(0);
    }

    // The constructor is private, so make_unique cannot reach it. From here the destructor
    // releases both handles.
    std::unique_ptr<Window> window(new Window());
    window->window_ = sdlWindow;
    window->context_ = context;
    window->RefreshSize();
    Log::Info("window open: " + window->videoDriver() + ", " + std::to_string(window->drawableWidth_) + "x" +
              std::to_string(window->drawableHeight_) + " pixels");
    return window;
}

Window::~Window() {
    if (textInput_) SDL_StopTextInput();
    // The context goes before the window it was made for, and the video subsystem after both.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(Sdl(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::string Window::videoDriver() const {
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

void Window::RefreshSize() {
    SDL_GetWindowSize(Sdl(window_), &windowWidth_, &windowHeight_);
    SDL_GL_GetDrawableSize(Sdl(window_), &drawableWidth_, &drawableHeight_);
    // Without a usable drawable size, one pixel per point is assumed, so PumpEvents then scales by
    // 1.
    if (drawableWidth_ <= 0 || drawableHeight_ <= 0) {
        drawableWidth_ = windowWidth_;
        drawableHeight_ = windowHeight_;
    }
    Screen::SetSize(drawableWidth_, drawableHeight_);
}

void Window::SetSize(int width, int height) {
    SDL_SetWindowSize(Sdl(window_), width, height);
    // Screen gets the new size at once instead of waiting for the size event in a later
    // PumpEvents.
    RefreshSize();
}

bool Window::PumpEvents() {
    // Input decides whether text is wanted; textInput_ remembers what SDL was last told, so it is
    // started or stopped only on a change.
    if (Input::textInputActive() != textInput_) {
        textInput_ = Input::textInputActive();
        textInput_ ? SDL_StartTextInput() : SDL_StopTextInput();
    }
    // Window points to drawable pixels, y flipped so the origin is at the bottom left.
    const float sx = windowWidth_ > 0 ? float(drawableWidth_) / float(windowWidth_) : 1.0f;
    const float sy = windowHeight_ > 0 ? float(drawableHeight_) / float(windowHeight_) : 1.0f;
    // For a 540x960 window with a 1080x1920 drawable both scales are 2, so the point (100, 60)
    // becomes (200, 1800).
    auto pixel = [&](int x, int y) { return Vec2(float(x) * sx, float(drawableHeight_) - float(y) * sy); };
    // SDL gives finger positions as fractions of the window, so they multiply the drawable size
    // directly: (0.5, 0.25) on 1080x1920 becomes (540, 1440).
    auto touchPixel = [&](float x, float y) {
        return Vec2(x * float(drawableWidth_), float(drawableHeight_) - y * float(drawableHeight_));
    };

    bool open = true;
    SDL_Event e;
    // The queue is drained even after a quit event, so later events still reach Input.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: open = false; break;
            // The WILL and DID events, like minimise and focus loss, can come in pairs;
            // SetForeground ignores the second, so the callback runs once per change.
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND: SetForeground(false); break;
            case SDL_APP_WILLENTERFOREGROUND:
            case SDL_APP_DIDENTERFOREGROUND: SetForeground(true); break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_FOCUS_LOST: SetForeground(false); break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_FOCUS_GAINED: SetForeground(true); break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED: RefreshSize(); break;
                    default: break;
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                // A move with the left button held is a drag and goes on as a pressed pointer;
                // without it the move is only a hover.
                if (e.motion.state & SDL_BUTTON_LMASK) {
                    Input::InjectPointer(pixel(e.motion.x, e.motion.y), true);
                } else {
                    Input::OnMouseMove(pixel(e.motion.x, e.motion.y));
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                Input::InjectPointer(pixel(e.button.x, e.button.y), e.type == SDL_MOUSEBUTTONDOWN);
                break;
            case SDL_FINGERDOWN: Input::OnTouch(e.tfinger.fingerId, touchPixel(e.tfinger.x, e.tfinger.y), true); break;
            case SDL_FINGERUP: Input::OnTouch(e.tfinger.fingerId, touchPixel(e.tfinger.x, e.tfinger.y), false); break;
            case SDL_FINGERMOTION: Input::OnTouchMove(e.tfinger.fingerId, touchPixel(e.tfinger.x, e.tfinger.y)); break;
            case SDL_TEXTINPUT: Input::InjectText(e.text.text); break;
            case SDL_KEYDOWN:
                // Only editing keys are handled here, since printable characters arrive through
                // SDL_TEXTINPUT and would be typed twice. Repeats are not filtered, so a held
                // Backspace keeps deleting.
                switch (e.key.keysym.sym) {
                    case SDLK_BACKSPACE: Input::InjectKey(Key::Backspace); break;
                    case SDLK_RETURN:
                    case SDLK_KP_ENTER: Input::InjectKey(Key::Return); break;
                    case SDLK_ESCAPE:
                    case SDLK_AC_BACK: Input::InjectKey(Key::Escape); break;
                    case SDLK_LEFT: Input::InjectKey(Key::Left); break;
                    case SDLK_RIGHT: Input::InjectKey(Key::Right); break;
                    case SDLK_DELETE: Input::InjectKey(Key::Delete); break;
                    default: break;
                }
                break;
            default: break;
        }
    }
    return open;
}

void Window::Present() { SDL_GL_SwapWindow(Sdl(window_)); }

}  // namespace eng
