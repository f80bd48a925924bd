#pragma once
// The always-open panel that owns the bubbles: draws each bubble's reward from the bubble table
// (gold rows only, by weight), keeps a pool of bubble objects made from the template in its
// layout, and takes back every bubble still out, unpaid, when a level is built (StartGame) or
// left for the level select (ExitGame).
//
// The game flow opens it at start-up and reaches it through LevelRoad::CreateBubbleReward(item)
// (GetBubble) and LevelRoad::RecycleBubble(bubble) (Recycle); the board calls those when it
// marks a reward item and when a marked item merges or explodes.
#include <deque>
#include <memory>
#include <vector>

#include "framework/UIBase.h"
#include "game/board/BubbleNumTable.h"
#include "platform/core/Ref.h"
#include "platform/core/Resources.h"

namespace eng {
struct Sprite;
}

namespace GameMain::Runtime {

class BubbleItem;
class EventManager;
class InitialObjectItem;

class UIBubble : public Qel::UIBase {
public:
    static void Reflect(eng::Reflector& r);
    // Creation: takes the bubble table, hides the template, listens to StartGame and ExitGame.
    void Awake() override;
    void OnDestroy() override;

    // --- bubbles ---
    // A bubble (from the pool, or a new copy under the body) riding on `_item` with a drawn reward.
    BubbleItem* GetBubble(InitialObjectItem* _item);
    // Pays `Item` and puts it back in the pool. A bubble that is not out (already recycled, or
    // not this panel's) is refused with a warning, so it can neither pay twice nor sit in the
    // pool twice.
    void Recycle(BubbleItem* Item);
    // StartGame and ExitGame: every bubble still out back to the pool, unpaid.
    void RecycleAll();

    // --- the reward draw ---
    // A gold row drawn by weight, with Sp_Gold as its picture; an empty row without gold rows.
    BubbleNumTable GetRewardtable() const;
    // The row the draw gives for `r` in [0, GoldWeight(tables)): the first gold row whose
    // running weight reaches r.
    static BubbleNumTable PickGoldRow(const std::vector<BubbleNumTable>& tables, int r);
    static int GoldWeight(const std::vector<BubbleNumTable>& tables);
    // Gives a gold row the picture Sp_Gold.
    void GetRewardSprite(BubbleNumTable& table) const;

    // --- set in the template ---
    eng::Ref<BubbleItem> bubbleTemplate;  // inside the layout; copies are made of it
    eng::AssetRef<eng::Sprite> Sp_Gold;   // the picture of every gold bubble

    // --- state ---
    std::vector<BubbleNumTable> Tables;         // the asset's BubbleTable, taken at creation
    std::deque<eng::Ref<BubbleItem>> ItemsPool;  // inactive, ready for reuse
    std::vector<eng::Ref<BubbleItem>> ItemsOut;  // shown now

private:
    eng::Ref<EventManager> hub_;  // the hub whose StartGame is followed
};

}  // namespace GameMain::Runtime
