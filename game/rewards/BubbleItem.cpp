#include "game/rewards/BubbleItem.h"

#include "framework/UIManager.h"
#include "game/board/InitialObjectItem.h"
#include "game/data/ValueData.h"
#include "game/rewards/IconFlyPanel.h"
#include "game/rewards/PointManager.h"
#include "game/rewards/UIBubble.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"

namespace GameMain::Runtime {

HEAP_COMPONENT(BubbleItem);

void BubbleItem::Reflect(eng::Reflector& r) { r.Ref("image", &BubbleItem::image); }

void BubbleItem::Generate(InitialObjectItem* item, UIBubble* uIBubble, const BubbleNumTable& bubbleNumTable) {
    recycle = false;
    mInitialItem = item;
    owner = uIBubble;
    numTable = bubbleNumTable;
    if (eng::Image* picture = image.Get()) {
        // An empty row (a table without gold) shows no picture.
        picture->SetSprite(numTable.RewardSp.empty() ? nullptr : eng::Resources::Load<eng::Sprite>(numTable.RewardSp));
        picture->gameObject()->SetActive(!numTable.RewardSp.empty());
    }
    // Placed after activating: a copy's first activation lays it out at its template place.
    gameObject()->SetActive(true);
    ChangeSelfPos();
    follow_.Stop();
    follow_ = StartRoutine(Follow());
}

void BubbleItem::Recycle(bool notGetReward) {
    if (!notGetReward) GetReward();
    follow_.Stop();
    mInitialItem.Reset();
    gameObject()->SetActive(false);
    recycle = true;
}

void BubbleItem::GetReward() {
    const float amount = numTable.num;
    const eng::Vec3 from = transform().position();
    const eng::Vec3 to = PointManager::Instance() ? PointManager::Instance()->goldPoint(true) : from;
    // A popup copy of its own: flights sharing one instance share its coin queue, and only the
    // last flight's callback would run, so a second bubble paying at once would lose the first.
    IconFlyPanel* fly = Qel::UIManager::Instance().PopupOpenCanvas<IconFlyPanel>({}, nullptr);
    if (!fly) {
        ValueData::SetGold(ValueData::gold() + amount);  // no flight to watch; the coins still count
        return;
    }
    fly->StartRoutine(fly->BounceMoneyIenum(fly->gold.Get(), kFlyCoins, from, to,
                                            [amount] { ValueData::SetGold(ValueData::gold() + amount); }, kFlySpeed));
}

void BubbleItem::ChangeSelfPos() {
    InitialObjectItem* item = mInitialItem.Get();
    if (!item) return;
    // The same conversion as GameMain::GetMainCameraToUICameraPos, without needing the controller.
    itemPos = Qel::UIManager::Instance().MainCameraToUICameraPos(item->transform().position());
    const float offset = Offset();
    targetPos = {itemPos.x + offset, itemPos.y + offset, itemPos.z};
    transform().SetPosition(targetPos);
}

float BubbleItem::Offset() const {
    const eng::Transform* parent = transform().parent();
    return kOffsetUnits * (parent ? parent->lossyScale().x : 1.0f);
}

eng::Routine BubbleItem::Follow() {
    while (!recycle) {
        co_await eng::WaitForEndOfFrame{};
        ChangeSelfPos();
    }
}

}  // namespace GameMain::Runtime
