#pragma once
// Drive commands for the heap: tap_item (a board item by index or kind name, tapped at its
// screen point through the input path), start_level (builds level N at once, for tests), and
// the board's fields of the state answer (live and board counts, each board item's kind and
// screen point).
#include "app/DriveProtocol.h"
#include "app/Session.h"

namespace app {

void RegisterBoardCommands(DriveProtocol& drive, Session& session);

// {"live": items of the level, tray included; "residue": items on the board; "residueItems":
// [{"index", "kind", "x", "y"}] in screen pixels, origin bottom left}; {} without a main scene.
nlohmann::json DescribeBoard(Session& session);

// The game's side of the state answer: "gameState" (0 select, 1 underway, 2 pause, 3 over),
// "panels" (each active panel's name, open, popup), "level" while the level screen is open
// (tray kinds in order, countdown, its text, score shown, combo, combo window, reward bar) and
// "stored" (the player's stored values, read without raising notifications).
nlohmann::json DescribeGame(Session& session);

}  // namespace app
