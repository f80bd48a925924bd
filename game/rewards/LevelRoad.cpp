#include "game/rewards/LevelRoad.h"

#include <string>

#include "framework/UIBase.h"
#include "framework/UIManager.h"
#include "game/level/UIGetProp.h"
#include "platform/log/Log.h"

namespace GameMain::Runtime {
namespace {

// Stand-in bodies, to be replaced by GameMain::AddGamePauseUI(panel),
// GameMain::Instance()->NextLevel() and GameMain::Instance()->ResetGameLevel().
void PauseStandIn(Qel::UIBase*) {}

void NextLevelStandIn() { eng::Log::Warning("LevelRoad: GameMain.NextLevel is not there yet"); }

void ResetStandIn() { eng::Log::Warning("LevelRoad: GameMain.ResetGameLevel is not there yet"); }

Qel::UIBase* OfferPropOnLevelScreen(RewardType kind) {
    UIGetProp* offer = Qel::UIManager::Instance().PopupOpenCanvas<UIGetProp>({}, nullptr);
    if (!offer) return nullptr;
    if (kind == RewardType::propTime) offer->OpenTime(1);
    else if (kind == RewardType::propRepeal) offer->OpenReset(1);
    else if (kind == RewardType::propExplode) offer->OpenExplode(1);
    return offer;
}

}  // namespace

std::function<void(Qel::UIBase*)> LevelRoad::AddGamePauseUI = PauseStandIn;
std::function<void()> LevelRoad::NextLevel = NextLevelStandIn;
std::function<void()> LevelRoad::ResetGameLevel = ResetStandIn;
std::function<Qel::UIBase*(RewardType)> LevelRoad::OfferProp = OfferPropOnLevelScreen;

void LevelRoad::UseGameFlow() {
    AddGamePauseUI = PauseStandIn;
    NextLevel = NextLevelStandIn;
    ResetGameLevel = ResetStandIn;
    OfferProp = OfferPropOnLevelScreen;
}

}  // namespace GameMain::Runtime
