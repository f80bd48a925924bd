#include "game/rewards/LevelRoad.h"

#include <string>

#include "framework/UIBase.h"
#include "framework/UIManager.h"
#include "platform/log/Log.h"

namespace GameMain::Runtime {
namespace {

// Stand-in bodies, to be replaced by GameMain::AddGamePauseUI(panel),
// GameMain::Instance()->NextLevel(), GameMain::Instance()->ResetGameLevel() and
// UIManager::PopupOpenCanvas<UIGetProp>({}, nullptr)->OpenTime(1) (OpenReset, OpenExplode).
void PauseStandIn(Qel::UIBase*) {}

void NextLevelStandIn() { eng::Log::Warning("LevelRoad: GameMain.NextLevel is not there yet"); }

void ResetStandIn() { eng::Log::Warning("LevelRoad: GameMain.ResetGameLevel is not there yet"); }

Qel::UIBase* OfferPropStandIn(RewardType kind) {
    eng::Log::Warning("LevelRoad: the prop offer is not there yet: " + std::string(RewardTypeName(kind)));
    return nullptr;
}

}  // namespace

std::function<void(Qel::UIBase*)> LevelRoad::AddGamePauseUI = PauseStandIn;
std::function<void()> LevelRoad::NextLevel = NextLevelStandIn;
std::function<void()> LevelRoad::ResetGameLevel = ResetStandIn;
std::function<Qel::UIBase*(RewardType)> LevelRoad::OfferProp = OfferPropStandIn;

void LevelRoad::UseGameFlow() {
    AddGamePauseUI = PauseStandIn;
    NextLevel = NextLevelStandIn;
    ResetGameLevel = ResetStandIn;
    OfferProp = OfferPropStandIn;
}

}  // namespace GameMain::Runtime
