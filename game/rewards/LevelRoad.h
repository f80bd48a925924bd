#pragma once
// Where the reward panels hand the level back to the game flow: pausing registration, the next
// level, the retry, and the prop offer the prize wheel pays props through. Each step is a
// replaceable action, so tests can watch the road without a whole game.
#include <functional>

#include "game/board/RewardType.h"

namespace Qel {
class UIBase;
}

namespace GameMain::Runtime {

class LevelRoad {
public:
    // Registers a panel's type as one that pauses the game while open (GameMain.AddGamePauseUI).
    static std::function<void(Qel::UIBase*)> AddGamePauseUI;
    // On to the following level (GameMain.NextLevel).
    static std::function<void()> NextLevel;
    // The same level again (GameMain.ResetGameLevel).
    static std::function<void()> ResetGameLevel;
    // Opens the prop offer as a popup offering one prop of `kind` (UIGetProp OpenTime(1),
    // OpenReset(1) or OpenExplode(1)); the panel whose close ends the pay-out, or nullptr.
    static std::function<Qel::UIBase*(RewardType kind)> OfferProp;

    // Puts back the defaults (the game flow's own calls).
    static void UseGameFlow();
};

}  // namespace GameMain::Runtime
