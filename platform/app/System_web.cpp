#include "platform/app/System_internal.h"

#include <emscripten/emscripten.h>

namespace eng {
namespace {

// A new tab that cannot reach back into the game's page. A blocked pop-up gives null.
EM_JS(int, heap_open_url, (const char* url), {
    return window.open(UTF8ToString(url), "_blank", "noopener,noreferrer") ? 1 : 0;
});

EM_JS(void, heap_alert, (const char* title, const char* message), {
    alert(UTF8ToString(title) + "\n\n" + UTF8ToString(message));
});

}  // namespace

bool OpenUrlOnSystem(const std::string& url, std::string& error) {
    if (heap_open_url(url.c_str())) return true;
    error = "the browser did not open a new tab";
    return false;
}

bool ShowErrorBoxOnSystem(const std::string& title, const std::string& message) {
    heap_alert(title.c_str(), message.c_str());
    return true;
}

}  // namespace eng
