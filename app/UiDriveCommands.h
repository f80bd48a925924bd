#pragma once
// Drive commands that act like a finger on the screen: pointer, click (a UI element by scene
// path), ui (the active elements under a path), screenshot.
#include "app/DriveProtocol.h"
#include "app/Session.h"
#include "platform/core/Math.h"

namespace app {

void RegisterUiCommands(DriveProtocol& drive, Session& session);

// Presses and releases the primary pointer at a screen point through the input path, one frame
// each, as a quick tap does.
void TapAt(Session& session, eng::Vec2 screenPoint);

}  // namespace app
