#pragma once
// Hands a checked URL to the system: the desktop's opener through SDL, a new tab in the browser.
#include <string>

namespace eng {

// False with `error` when the system refuses.
bool OpenUrlOnSystem(const std::string& url, std::string& error);

}  // namespace eng
