/*
 * Binds the reward panel classes to the string names under which the component registry knows
 * them; each quoted name has to stay equal to the one a panel template uses, or that template will
 * not find its component.
 */
#include "game/rewards/RewardsModule.h"

#include "game/rewards/BalloonPanel.h"
#include "game/rewards/GetGoldPanel.h"
#include "game/rewards/IconFlyPanel.h"
#include "game/rewards/UICloseAnAccount.h"
#include "game/rewards/UIDrawALotteryOrRaffle.h"
#include "platform/core/ComponentRegistry.h"

namespace GameMain::Runtime {

void RegisterRewardComponents() {
    eng::ComponentRegistry::Register<UICloseAnAccount>("UICloseAnAccount");
    eng::ComponentRegistry::Register<IconFlyPanel>("IconFlyPanel");
    eng::ComponentRegistry::Register<UIDrawALotteryOrRaffle>("UIDrawALotteryOrRaffle");
    eng::ComponentRegistry::Register<GetGoldPanel>("GetGoldPanel");
    eng::ComponentRegistry::Register<BalloonPanel>("BalloonPanel");
}

}  // namespace GameMain::Runtime
