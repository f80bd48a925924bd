// The browser's window: the page's canvas with a WebGL 2 context (OpenGL ES 3.0 to the renderer),
// its size in device pixels and safe area, and the page's touch, mouse, key and visibility events.
// Events arrive between frames from the page and go straight into Input's queue. The canvas's
// size, the device pixel ratio and the safe-area insets are read at every PumpEvents rather than
// on resize events, which some phones' browsers send before their layout has turned.
#include "platform/render/Window.h"

#include <emscripten/em_js.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"

namespace eng {
namespace {

constexpr const char* kCanvas = "#canvas";
// The drawing buffer is held to about the design size's pixels (1080 x 1920, and a quarter
// more): a phone's 3.5 device pixels per CSS pixel would otherwise ask a phone's GPU for 4.5
// million multisampled pixels a frame. The page scales the canvas up to its CSS size.
constexpr double kMaxDrawablePixels = 1080.0 * 1920.0 * 1.25;

// One canvas per page; the callbacks find their window here.
Window* gWindow = nullptr;
bool gVisible = true;  // the page as its last visibility event left it
double gCssWidth = 1, gCssHeight = 1;  // the canvas's CSS size at the last refresh
double gPixelsPerCss = 1;              // drawing-buffer pixels per CSS pixel
// The page's insets as last handed to Screen: they go again only when they change, so a safe area
// set by other means (--safe-area, the drive) holds until the page's own turn or resize.
ScreenInsets gPageInsets;

double DevicePixelRatio() {
    const double ratio = emscripten_get_device_pixel_ratio();
    return ratio > 0 ? ratio : 1;
}

// CSS pixels from the canvas's top left to drawing-buffer pixels with the origin at the bottom left.
Vec2 Pixel(double cssX, double cssY) {
    return Vec2(float(cssX * gPixelsPerCss), float((gCssHeight - cssY) * gPixelsPerCss));
}

// Phones show their on-screen keyboard for a focused text element only: while the game takes
// text, a hidden input element has the focus and hands on what is typed into it. It always holds
// one character of its own, so a Backspace from a keyboard that sends no key event still shows
// (that character goes); "\b" in what it hands on stands for Backspace. Key events that name
// their key (a desktop's keyboard, most Return and Backspace keys) are OnKey's: it cancels
// them, so the element never sees them.
EM_JS(void, heap_text_field, (int on, int secret), {
    var field = Module.heapTextField;
    if (!field) {
        if (!on) return;
        var kept = "_";
        field = Module.heapTextField = document.createElement("input");
        field.typed = "";
        field.setAttribute("autocomplete", "off");
        field.setAttribute("autocorrect", "off");
        field.setAttribute("autocapitalize", "off");
        field.setAttribute("enterkeyhint", "done");
        field.spellcheck = false;
        // 16px: a phone zooms the page into a smaller text element it focuses.
        field.style.cssText = "position:fixed;left:0;top:0;width:1px;height:1px;opacity:0;border:0;padding:0;font-size:16px;";
        var take = function() {
            var value = field.value;
            field.typed += value.startsWith(kept) ? value.slice(kept.length) : "\b" + value;
            field.value = kept;
        };
        field.addEventListener("input", function(e) { if (!e.isComposing) take(); });
        field.addEventListener("compositionend", take);
        field.value = kept;
        document.body.appendChild(field);
    }
    field.type = secret ? "password" : "text";
    if (on) field.focus({preventScroll: true});
    else field.blur();
});

// A tap while the game takes text brings the keyboard back (some browsers show it only for a
// focus given inside a touch's own handler).
EM_JS(void, heap_text_refocus, (), {
    var field = Module.heapTextField;
    if (field && document.activeElement !== field) field.focus({preventScroll: true});
});

// Whole characters of what was typed into the hidden element, as many as fit into `out` (UTF-8
// with its terminating zero); their bytes, 0 when nothing is left.
EM_JS(int, heap_text_take, (char* out, int size), {
    var field = Module.heapTextField;
    if (!field || !field.typed) return 0;
    var bytes = 0, length = 0;
    for (var c of field.typed) {
        var n = lengthBytesUTF8(c);
        if (bytes + n >= size) break;
        bytes += n;
        length += c.length;
    }
    stringToUTF8(field.typed.slice(0, length), out, size);
    field.typed = field.typed.slice(length);
    return bytes;
});

// The page's safe-area insets in CSS pixels (top, right, bottom, left): what a notch, rounded
// corners or a home bar cover, as the browser gives them to CSS (the page asks for them with
// viewport-fit=cover). A hidden element of the window's own reads them, so any page will do.
EM_JS(void, heap_safe_insets, (double* out), {
    var probe = Module.heapSafeProbe;
    if (!probe) {
        probe = Module.heapSafeProbe = document.createElement("div");
        probe.style.cssText = "position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;" +
            "padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) env(safe-area-inset-bottom,0px) env(safe-area-inset-left,0px);";
        document.body.appendChild(probe);
    }
    var style = getComputedStyle(probe);
    var sides = [style.paddingTop, style.paddingRight, style.paddingBottom, style.paddingLeft];
    for (var i = 0; i < 4; ++i) HEAPF64[(out >> 3) + i] = parseFloat(sides[i]) || 0;
});

// Applied at once, not at the next frame: a hidden page runs no frames, and its sound must stop now.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    gVisible = !e->hidden;
    if (gWindow) gWindow->PumpEvents();
    return EM_FALSE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        const Vec2 at = Pixel(double(t.targetX), double(t.targetY));
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART: Input::OnTouch(t.identifier, at, true); break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE: Input::OnTouchMove(t.identifier, at); break;
            default: Input::OnTouch(t.identifier, at, false); break;  // end and cancel
        }
    }
    if (type == EMSCRIPTEN_EVENT_TOUCHEND && Input::textInputActive()) heap_text_refocus();
    // Taken: no scrolling, zooming or mouse events made up from the touch.
    return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
    const Vec2 at = Pixel(double(e->targetX), double(e->targetY));
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (e->button == 0) Input::InjectPointer(at, true);
            break;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (e->button == 0) Input::InjectPointer(at, false);
            break;
        default:
            if (e->buttons & 1) Input::InjectPointer(at, true);
            else Input::OnMouseMove(at);
            break;
    }
    return EM_TRUE;
}

// A button let go outside the canvas still ends the press; the window reports it in its own
// coordinates, which are the canvas's while the canvas fills the page.
EM_BOOL OnMouseUpAnywhere(int, const EmscriptenMouseEvent* e, void*) {
    if (e->button == 0) Input::InjectPointer(Pixel(double(e->clientX), double(e->clientY)), false);
    return EM_FALSE;
}

EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void*) {
    if (!Input::textInputActive()) return EM_FALSE;
    const std::string key = e->key;
    if (key == "Backspace") Input::InjectKey(Key::Backspace);
    else if (key == "Enter") Input::InjectKey(Key::Return);
    else if (key == "Escape") Input::InjectKey(Key::Escape);
    else if (key == "ArrowLeft") Input::InjectKey(Key::Left);
    else if (key == "ArrowRight") Input::InjectKey(Key::Right);
    else if (key == "Delete") Input::InjectKey(Key::Delete);
    // A printable key names itself in one character (a UTF-8 sequence); the others have names.
    else if (!e->ctrlKey && !e->metaKey && !key.empty() && (key.size() == 1 || (key[0] & 0x80)))
        Input::InjectText(key);
    else return EM_FALSE;
    return EM_TRUE;
}

EM_BOOL OnContextLost(int, const void*, void*) {
    Log::Error("the browser took the WebGL context away; reload the page to draw again");
    return EM_TRUE;
}

// Registers every page event the window takes (on) or lets them all go (off): one list for both.
void Listen(bool on) {
    auto use = [on](auto handler) { return on ? handler : nullptr; };
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, use(OnVisibility));
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_FALSE, use(OnTouch));
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_FALSE, use(OnTouch));
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_FALSE, use(OnTouch));
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_FALSE, use(OnTouch));
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_FALSE, use(OnMouse));
    emscripten_set_mouseup_callback(kCanvas, nullptr, EM_FALSE, use(OnMouse));
    emscripten_set_mousemove_callback(kCanvas, nullptr, EM_FALSE, use(OnMouse));
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, use(OnMouseUpAnywhere));
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, use(OnKey));
    emscripten_set_webglcontextlost_callback(kCanvas, nullptr, EM_FALSE,
                                             use(reinterpret_cast<em_webgl_context_callback>(OnContextLost)));
}

}  // namespace

void Window::ChooseHeadlessVideoDriver() {}

std::unique_ptr<Window> Window::Open(const WindowOptions&, std::string& error) {
    if (gWindow) {
        error = "the page's canvas already has a window";
        return nullptr;
    }
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // The renderer draws 3D into its own multisampled target and resolves it onto the canvas.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0) {
        error = "the browser gives no WebGL 2 context (error " + std::to_string(context) + ")";
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);

    std::unique_ptr<Window> window(new Window());
    window->window_ = const_cast<char*>(kCanvas);  // the page's canvas stands for the SDL window
    window->context_ = reinterpret_cast<void*>(static_cast<intptr_t>(context));
    gWindow = window.get();

    Listen(true);

    EmscriptenVisibilityChangeEvent visibility{};
    gVisible = emscripten_get_visibility_status(&visibility) != EMSCRIPTEN_RESULT_SUCCESS || !visibility.hidden;
    window->foreground_ = gVisible;
    window->RefreshSize();
    Log::Info("window open: canvas, " + std::to_string(window->drawableWidth_) + "x" +
              std::to_string(window->drawableHeight_) + " pixels (" + std::to_string(gPixelsPerCss) +
              " per CSS pixel)");
    return window;
}

Window::~Window() {
    Listen(false);
    if (context_) emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<intptr_t>(context_)));
    gWindow = nullptr;
}

std::string Window::videoDriver() const { return "webgl2"; }

void Window::RefreshSize() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    gCssWidth = cssWidth > 0 ? cssWidth : 1;
    gCssHeight = cssHeight > 0 ? cssHeight : 1;
    double scale = DevicePixelRatio();
    const double pixels = gCssWidth * gCssHeight * scale * scale;
    if (pixels > kMaxDrawablePixels) scale *= std::sqrt(kMaxDrawablePixels / pixels);
    const int width = std::max(1, int(std::lround(gCssWidth * scale)));
    const int height = std::max(1, int(std::lround(gCssHeight * scale)));
    gPixelsPerCss = double(width) / gCssWidth;

    double css[4];
    heap_safe_insets(css);
    auto toPixels = [](double side) { return int(std::lround(side * gPixelsPerCss)); };
    const ScreenInsets insets{toPixels(css[0]), toPixels(css[2]), toPixels(css[3]), toPixels(css[1])};
    if (insets != gPageInsets) {
        gPageInsets = insets;
        Screen::SetSafeArea(insets);
    }

    if (width == drawableWidth_ && height == drawableHeight_) return;
    emscripten_set_canvas_element_size(kCanvas, width, height);
    windowWidth_ = int(std::lround(gCssWidth));
    windowHeight_ = int(std::lround(gCssHeight));
    drawableWidth_ = width;
    drawableHeight_ = height;
    Screen::SetSize(drawableWidth_, drawableHeight_);
}

// The page owns the canvas's size; a size asked for in pixels (the drive's resize) becomes its CSS
// size at the page's pixel ratio, and stays so: the canvas no longer follows the page.
void Window::SetSize(int width, int height) {
    const double ratio = DevicePixelRatio();
    emscripten_set_element_css_size(kCanvas, width / ratio, height / ratio);
    RefreshSize();
}

bool Window::PumpEvents() {
    RefreshSize();
    SetForeground(gVisible);
    if (Input::textInputActive() != textInput_) {
        textInput_ = Input::textInputActive();
        heap_text_field(textInput_, Input::textInputSecret());
    }
    char typed[256];
    while (textInput_ && heap_text_take(typed, sizeof typed) > 0) {
        std::string text;
        for (const char* c = typed; *c; ++c) {
            if (*c != '\b') {
                text += *c;
                continue;
            }
            Input::InjectText(text);
            text.clear();
            Input::InjectKey(Key::Backspace);
        }
        Input::InjectText(text);
    }
    return true;
}

void Window::Present() {}

}  // namespace eng
