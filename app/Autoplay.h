#pragma once
// `heaptrio --autoplay`: the game plays itself through the same input path as a player.
#include "app/Session.h"

namespace app {

// Plays levels until the game quits, or with --levels N until N levels have ended and the
// player is through their panels into the next one. Prints a line per level ("level=3
// result=won score=120 coins=350 seconds=41.2") and "buy coins=<after>" before paying coins for
// a prop. A screen that lets the player nowhere prints "stuck: ..." with what is open; exit 3.
int RunAutoplay(Session& session);

}  // namespace app
