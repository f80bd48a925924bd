#pragma once
// The state of the game flow. Only the board's picking, the tray and the level screen's clocks
// read it, and they act only while it is Underway. Values are fixed: they are what tests and
// the drive protocol see.

namespace GameMain::Runtime {

enum class GameState {
    GameSelected = 0,  // the level select is up; no level runs
    Underway = 1,      // a level runs and accepts input
    Pause = 2,         // a level is frozen by a pausing panel or a pending restart
    Over = 3,          // the level has ended
};

}  // namespace GameMain::Runtime
