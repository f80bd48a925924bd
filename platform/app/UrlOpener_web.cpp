#include "platform/app/UrlOpener_internal.h"

#include <emscripten/emscripten.h>

namespace eng {
namespace {

// A new tab that cannot reach back into the game's page. A blocked pop-up gives null.
EM_JS(int, heap_open_url, (const char* url), {
    return window.open(UTF8ToString(url), "_blank", "noopener,noreferrer") ? 1 : 0;
});

}  // namespace

bool OpenUrlOnSystem(const std::string& url, std::string& error) {
    if (heap_open_url(url.c_str())) return true;
    error = "the browser did not open a new tab";
    return false;
}

}  // namespace eng
