#include "tests/support/RoadStandIn.h"

#include "framework/UIManager.h"
#include "game/board/AssetsDataRandomRewards.h"
#include "game/board/RewardType.h"
#include "game/level/UIGetProp.h"
#include "platform/core/Assert.h"

namespace GameMain::Runtime::test {

Qel::UIBase* RoadStandIn::OfferProp(RewardType kind) {
    UIGetProp* offer = Qel::UIManager::Instance().PopupOpenCanvas<UIGetProp>({}, nullptr);
    if (!offer) return nullptr;
    if (kind == RewardType::propTime) offer->OpenTime(1);
    else if (kind == RewardType::propRepeal) offer->OpenReset(1);
    else if (kind == RewardType::propExplode) offer->OpenExplode(1);
    return offer;
}

LevelItem RoadStandIn::GetLevelTable(int currentShowLevel) const {
    HEAP_ASSERT(TableLevel, "RoadStandIn: set TableLevel before asking for a level row");
    return TableLevel->GetLevelTable(currentShowLevel);
}

}  // namespace GameMain::Runtime::test
