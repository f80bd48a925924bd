#pragma once
// `heaptrio --autoplay`: the game plays itself through the same input path as a player.
#include "app/Session.h"

namespace app {

// Plays levels until --levels is reached or the game quits; the exit code.
int RunAutoplay(Session& session);

}  // namespace app
