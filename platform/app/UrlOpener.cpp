#include "platform/app/UrlOpener_internal.h"

#include <SDL.h>

namespace eng {

bool OpenUrlOnSystem(const std::string& url, std::string& error) {
    // SDL hands the URL to the system opener as one argument; no shell is involved.
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    error = SDL_GetError();
    return false;
}

}  // namespace eng
