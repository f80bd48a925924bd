/*
 * Passes two of the road's calls on, prop offers to UIGetProp and level rows to TableLevel,
 * without adding an entry to `steps`.
 */
#include "tests/support/RoadStandIn.h"

#include "game/board/AssetsDataRandomRewards.h"
#include "game/level/UIGetProp.h"
#include "platform/core/Assert.h"

namespace GameMain::Runtime::test {

Qel::UIBase* RoadStandIn::OfferProp(RewardType kind) { return UIGetProp::OfferOne(kind); }

LevelItem RoadStandIn::GetLevelTable(int currentShowLevel) const {
    // The next line dereferences TableLevel, hence the message for a test that did not set it.
    HEAP_ASSERT(TableLevel, "RoadStandIn: set TableLevel before asking for a level row");
    return TableLevel->GetLevelTable(currentShowLevel);
}

}  // namespace GameMain::Runtime::test
