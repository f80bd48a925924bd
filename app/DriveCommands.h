#pragma once
// The drive commands of the engine and the store: tick, state, set_pref, get_pref, quit.
// Game areas add their own commands and state fields next to these.
#include "app/DriveProtocol.h"
#include "app/Session.h"

namespace app {

void RegisterCoreCommands(DriveProtocol& drive, Session& session);

// Fills the "state" answer; each area adds its fields.
nlohmann::json DescribeState(Session& session);

}  // namespace app
