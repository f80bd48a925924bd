#pragma once
// Reads what a player would see into the autoplay bot's Screen: the open panels top-most first,
// the buttons a tap would press, the level screen's tray, countdown and prop stocks, and the
// board items a tap would pick. Reads only; nothing here moves the game on.
#include <string>

#include "app/AutoplayBrain.h"

namespace app::autoplay {

Screen ReadScreen(double clock);

// One line about a screen for a stuck report: game state, panels, buttons, tray, board.
std::string Describe(const Screen& screen);

}  // namespace app::autoplay
