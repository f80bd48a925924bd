#include "platform/app/System_internal.h"

#include <SDL.h>

namespace eng {

bool OpenUrlOnSystem(const std::string& url, std::string& error) {
    // SDL hands the URL to the system opener as one argument; no shell is involved.
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    error = SDL_GetError();
    return false;
}

bool ShowErrorBoxOnSystem(const std::string& title, const std::string& message) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0;
}

}  // namespace eng
