#pragma once
// The tray: seven slots under the board where picked items line up next to their kind. It takes
// or refuses every picked item, merges three of a kind 0.5 s after the third arrives, loses the
// level when a seventh item completes no triple, gives up its leftmost kind to the explode prop
// and sends the last item put in back to the heap (undo). Lives on the level screen panel, whose
// slots are UIGameMain_FrameItem children in left-to-right layout order.
//
// The list changes at once when an operation runs; the items' animations follow on the frame
// loop. Index i of the list is slot i. The tray only links its items: the board owns them and
// destroys them on a level reset, so a stale entry reads as null.
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"
#include "platform/tween/TweenHandle.h"

namespace eng {
class SceneObject;
}

namespace GameMain::Runtime {

class EventManager;
class InitialObjectItem;
class UIGameMain;
class UIGameMain_FrameItem;

class UIGameMain_Frame : public eng::Component {
public:
    using ItemList = std::list<eng::Ref<InitialObjectItem>>;
    using Node = ItemList::iterator;
    using Action = std::function<void()>;
    // Receives the kind given up (empty when the tray was empty) and how many items of it.
    using ExplodeCallback = std::function<void(const std::string&, int)>;

    static void Reflect(eng::Reflector& r);

    // The list is refused an insertion once it holds this many items.
    static constexpr int kMaxItems = 7;
    static constexpr float kSlideSeconds = 0.2f;
    // A completed triple merges this long after its third item was taken.
    static constexpr float kMergeDelay = 0.5f;
    // A full row without a triple loses the level this long after the pick.
    static constexpr float kFailDelay = 0.3f;
    // The merge effect is removed this long after it starts.
    static constexpr float kEffectSeconds = 1.0f;
    // An item in the tray spans this share of its slot picture's smaller side (a round one), and
    // its long side never more than kItemLongSide.
    static constexpr float kItemFill = 0.8f;
    static constexpr float kItemLongSide = 0.9f;

    // --- taking items (the hub's ClickModelUp) ---
    // True: the item was taken and flies to its slot. False while the game is not Underway or
    // when seven items are in the tray; the board then drops the item back.
    bool ClickModelUp(InitialObjectItem* item);

    // --- the level screen ---
    // Stores the screen and repaints every slot with the current theme.
    void OnOpen(UIGameMain* main);
    // Forgets every item (the board destroys them on the same events).
    void ResetLevelData();

    // --- props ---
    // Removes the leftmost kind (one item, or two when the second is of that kind), then reports
    // (kind, count); an empty tray reports ("", 0).
    void OnExplodeGetClick(ExplodeCallback callback);
    // Whether an undo can take an item back now: Busy while a triple waits or merges, once a full
    // row has lost the level, and while the game is not Underway; Empty when no item put in is
    // still in the tray.
    enum class UndoCheck { Ready, Empty, Busy };
    UndoCheck CheckUndo() const;
    // Undo: the last item put in that is still in the tray flies back onto the heap, where it
    // can be picked again. False, and nothing changes, unless CheckUndo() is Ready.
    bool OnRepealClick();

    // --- the rule's steps ---
    // Merges _item.Previous and _item.Next into _item, then runs `act` when the two arrive.
    void MergoModel(Node _item, Action act);
    // The list index of `item`; -1 for an empty list, the last index when it is not there.
    int Indexof(const InitialObjectItem* item) const;
    // Slides every item from `start` to the end to its slot over 0.2 s.
    void BackMove(Node start);
    // Slides every item to its slot over 0.2 s.
    void FrontMove();
    // Plays the merge effect 0.1 below `at`, its stars in `color` (the merged kind's), and
    // removes it 1 s later.
    void CreateMergoParticle(eng::Vec3 at, eng::Color color = eng::Color::White());

    // --- a lost level ---
    // The tray shakes and every slot flashes red.
    void ShowFull();
    // The code of the banner text for a full row ("Tray full!").
    static constexpr const char* kTrayFullCode = "30191";

    // --- inspecting (tests, drive) ---
    const ItemList& Items() const { return InitialModelItems; }
    int Count() const { return static_cast<int>(InitialModelItems.size()); }
    // World position of slot `index`'s anchor.
    eng::Vec3 SlotPosition(int index) const;

    // --- hooks ---
    // Gathers the slots and starts listening to ClickModelUp for the tray's whole life.
    void Awake() override;
    void OnDestroy() override;
    // After the screen changes shape (a window resized, a phone turned) the slots stand
    // elsewhere: every item is fitted and slid to its slot again.
    void Update() override;

    std::vector<eng::Ref<UIGameMain_FrameItem>> FrameItem;  // the slots, left to right
    eng::Ref<UIGameMain> mUIGameMain;
    eng::AssetRef<eng::SceneObject> MergoParticle;  // merge effect template; none plays nothing
    // The colour of the kind that merged last, set before ModelMergo is raised (the combo pop's stars).
    eng::Color LastMergeColor = eng::Color::White();

private:
    // kMergeDelay after a pick: merges the new item's triple if it is still whole.
    void MergeCheck(const eng::Ref<InitialObjectItem>& picked);
    Node Find(const InitialObjectItem* item);
    // Sets the item's tray scale so that it fits slot `index`'s picture on screen.
    void FitToSlot(InitialObjectItem& item, int index) const;
    // The item's slide to the anchor of its current index.
    void MoveToSlot(InitialObjectItem& item);
    // The last slot beats while exactly one is left free.
    void UpdateLastSlotWarning();

    ItemList InitialModelItems;
    unsigned screenRevision_ = 0;  // Screen::revision() the items were last placed for
    eng::TweenHandle shake_;
    eng::Ref<EventManager> hub_;  // the hub subscribed to, for leaving it when destroyed
    // The items put in, oldest first; undo takes the newest still in the list. Stale or gone
    // entries are skipped and dropped as undo walks back.
    std::vector<eng::Ref<InitialObjectItem>> puts_;
    int mergesInFlight_ = 0;  // triples out of the list whose outer items are still flying in
    bool rowLost_ = false;    // a seventh item completed no triple: the loss is on its way
};

}  // namespace GameMain::Runtime
