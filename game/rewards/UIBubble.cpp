/*
 * Lends bubbles to reward items and takes them back, moving each between two lists: ItemsOut for
 * those riding on an item and ItemsPool for those waiting for reuse. GetBubble takes one from the
 * pool or copies the template, then gives it a freshly drawn gold row. Recycle and RecycleAll both
 * return bubbles to the pool, but with opposite flags to BubbleItem::Recycle. The lists hold
 * references that can go empty, so each is checked before use.
 */
#include "game/rewards/UIBubble.h"

#include <algorithm>

#include "game/board/AssetsDataRandomRewards.h"
#include "hub/EventManager.h"
#include "game/rewards/BubbleItem.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Log.h"
#include "platform/render/Sprite.h"

namespace GameMain::Runtime {

HEAP_COMPONENT(UIBubble);

void UIBubble::Reflect(eng::Reflector& r) {
    Qel::UIBase::Reflect(r);
    r.Ref("bubbleTemplate", &UIBubble::bubbleTemplate);
    r.Field("Sp_Gold", &UIBubble::Sp_Gold);
}

void UIBubble::Awake() {
    Qel::UIBase::Awake();
    // Without the asset, Tables stays empty and each draw gives an empty row instead of failing.
    if (std::shared_ptr<AssetsDataRandomRewards> table = AssetsDataRandomRewards::Load()) Tables = table->BubbleTable;
    if (BubbleItem* bubble = bubbleTemplate.Get()) bubble->gameObject()->SetActive(false);
    if (EventManager* hub = EventManager::Instance()) {
        hub->StartGame.Add(this, &UIBubble::RecycleAll);
        // Leaving for the level select destroys the items; their bubbles must not linger there.
        hub->ExitGame.Add(this, &UIBubble::RecycleAll);
        // Remembers the hub that was subscribed to, so OnDestroy unsubscribes from that same one
        // and skips it if it is already gone.
        hub_ = hub->ref<EventManager>();
    }
}

void UIBubble::OnDestroy() {
    if (EventManager* hub = hub_.Get()) {
        hub->StartGame.Remove(this, &UIBubble::RecycleAll);
        hub->ExitGame.Remove(this, &UIBubble::RecycleAll);
    }
    Qel::UIBase::OnDestroy();
}

// --- bubbles ------------------------------------------------------------------------------------

BubbleItem* UIBubble::GetBubble(InitialObjectItem* _item) {
    BubbleItem* bubble = nullptr;
    // A pooled bubble may have been destroyed meanwhile; its empty reference is dropped and the
    // next one tried.
    while (!bubble && !ItemsPool.empty()) {
        bubble = ItemsPool.front().Get();
        ItemsPool.pop_front();
    }
    if (!bubble) {
        const BubbleItem* source = bubbleTemplate.Get();
        if (!source) {
            eng::Log::Error("UIBubble: no bubble template; set \"bubbleTemplate\" in the panel template");
            return nullptr;
        }
        // Without a body, copies become siblings of the template.
        eng::Transform* parent = UIBG ? UIBG.Get() : source->transform().parent();
        bubble = eng::Instantiate(*source, parent);
    }
    bubble->Generate(_item, this, GetRewardtable());
    ItemsOut.push_back(bubble->ref<BubbleItem>());
    return bubble;
}

void UIBubble::Recycle(BubbleItem* Item) {
    const auto it = std::find_if(ItemsOut.begin(), ItemsOut.end(),
                                 [Item](const eng::Ref<BubbleItem>& out) { return out.Get() == Item; });
    if (!Item || it == ItemsOut.end()) {
        eng::Log::Warning("UIBubble: a bubble that is not out cannot be recycled; it pays once, when its item goes");
        return;
    }
    // Taken off the list before it is paid, so a nested call for the same bubble finds nothing and
    // is refused.
    ItemsOut.erase(it);
    Item->Recycle(false);
    ItemsPool.push_back(Item->ref<BubbleItem>());
}

void UIBubble::RecycleAll() {
    // Removes the front entry before touching the bubble, so the loop ends even if an entry is
    // dead, and no iterator is held across the call.
    while (!ItemsOut.empty()) {
        eng::Ref<BubbleItem> first = ItemsOut.front();
        ItemsOut.erase(ItemsOut.begin());
        if (BubbleItem* bubble = first.Get()) {
            bubble->Recycle(true);
            ItemsPool.push_back(first);
        }
    }
}

// --- the reward draw ----------------------------------------------------------------------------

int UIBubble::GoldWeight(const std::vector<BubbleNumTable>& tables) {
    int total = 0;
    for (const BubbleNumTable& row : tables) {
        if (row.mType == RewardType::gold) total += row.weight;
    }
    return total;
}

// Walks the running sum of the gold weights and ignores other kinds. With gold 10, propTime 50,
// gold 20, an r of 10 stops at the first gold row, while 11 passes it (10 < 11) and stops at the
// second (30).
BubbleNumTable UIBubble::PickGoldRow(const std::vector<BubbleNumTable>& tables, int r) {
    int sum = 0;
    for (const BubbleNumTable& row : tables) {
        if (row.mType != RewardType::gold) continue;
        sum += row.weight;
        if (sum >= r) return row;
    }
    return BubbleNumTable{};
}

BubbleNumTable UIBubble::GetRewardtable() const {
    const int total = GoldWeight(Tables);
    // A total of 0 skips the random call; r = 0 then picks the first gold row if one exists with
    // weight 0, otherwise the empty row.
    const int r = total > 0 ? eng::Random::Range(0, total) : 0;
    BubbleNumTable row = PickGoldRow(Tables, r);
    GetRewardSprite(row);
    return row;
}

void UIBubble::GetRewardSprite(BubbleNumTable& table) const {
    if (table.mType == RewardType::gold) table.RewardSp = Sp_Gold.path;
}

}  // namespace GameMain::Runtime
