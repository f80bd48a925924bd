#pragma once
// What AppServices hands to the system: the desktop's opener and message box through SDL, a new
// tab and the page's alert in the browser.
#include <string>

namespace eng {

// Opens a checked URL. False with `error` when the system refuses.
bool OpenUrlOnSystem(const std::string& url, std::string& error);
// Shows an error message the player must see even without the game's interface; false when no
// box could be shown.
bool ShowErrorBoxOnSystem(const std::string& title, const std::string& message);

}  // namespace eng
