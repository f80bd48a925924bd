/*
 * Binds the four replaceable steps to the running game: three forward to GameMain and the fourth
 * opens the prop popup. The level steps do nothing while there is no GameMain instance.
 */
#include "game/rewards/LevelRoad.h"

#include <string>

#include "framework/UIBase.h"
#include "framework/UIManager.h"
#include "game/flow/GameMain.h"
#include "game/level/UIGetProp.h"

namespace GameMain::Runtime {
namespace {

void PauseOnGameFlow(Qel::UIBase* panel) { GameMain::AddGamePauseUI(panel); }

void NextLevelOnGameFlow() {
    if (GameMain* game = GameMain::Instance()) game->NextLevel();
}

void ResetOnGameFlow() {
    if (GameMain* game = GameMain::Instance()) game->ResetGameLevel();
}

Qel::UIBase* OfferPropOnLevelScreen(RewardType kind) {
    UIGetProp* offer = Qel::UIManager::Instance().PopupOpenCanvas<UIGetProp>({}, nullptr);
    if (!offer) return nullptr;
    if (kind == RewardType::propTime) offer->OpenTime(1);
    else if (kind == RewardType::propRepeal) offer->OpenReset(1);
    else if (kind == RewardType::propExplode) offer->OpenExplode(1);
    return offer;
}

}  // namespace

// Set during static initialisation, so static initialisers in other files must not count on them.
std::function<void(Qel::UIBase*)> LevelRoad::AddGamePauseUI = PauseOnGameFlow;
std::function<void()> LevelRoad::NextLevel = NextLevelOnGameFlow;
std::function<void()> LevelRoad::ResetGameLevel = ResetOnGameFlow;
std::function<Qel::UIBase*(RewardType)> LevelRoad::OfferProp = OfferPropOnLevelScreen;

// The actions are shared by the whole process, so a replacement stays in force until this puts all
// four defaults back.
void LevelRoad::UseGameFlow() {
    AddGamePauseUI = PauseOnGameFlow;
    NextLevel = NextLevelOnGameFlow;
    ResetGameLevel = ResetOnGameFlow;
    OfferProp = OfferPropOnLevelScreen;
}

}  // namespace GameMain::Runtime
