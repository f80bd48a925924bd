/*
 * Keeps the row of picked items in the tray: takes items in, merges triples, and carries out the
 * explode and undo props. A pick arrives through the hub's ClickModelUp event, is inserted beside
 * its own kind and flies to a slot. A third of a kind starts a delayed MergeCheck, which leads to
 * MergoModel, the ModelMergo event and a slide that closes the gap. InitialModelItems holds the
 * row from left to right, puts_ the order of picking that undo follows, and mergesInFlight_ and
 * rowLost_ block undo at the wrong moment. Positions derive from an item's index in the row, so
 * the list has to change before items are told to move.
 */
#include "game/level/UIGameMain_Frame.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "framework/MonoExtension.h"
#include "game/board/InitialObjectItem.h"
#include "game/board/InitialObjectManager.h"
#include "game/level/UIGameMain.h"
#include "game/level/UIGameMain_FrameItem.h"
#include "game/road/LevelRoad.h"
#include "hub/EventManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Screen.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/mesh/Mesh.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tween.h"

namespace GameMain::Runtime {

HEAP_COMPONENT_NAMED(UIGameMain_Frame, "UIGameMain_Frame");

namespace {

// The kind of an item is its model name. An entry whose item is gone matches no kind, not even an
// empty name.
bool SameKind(const eng::Ref<InitialObjectItem>& entry, const std::string& kind) {
    const InitialObjectItem* item = entry.Get();
    return item && item->ModelName() == kind;
}

eng::Vec3 PositionOf(const InitialObjectItem& item) { return item.transform().position(); }

}  // namespace

void UIGameMain_Frame::Reflect(eng::Reflector& r) { r.Field("MergoParticle", &UIGameMain_Frame::MergoParticle); }

void UIGameMain_Frame::Awake() {
    FrameItem.clear();
    // The order in which the children are found is the slot order: the item at row index n sits at
    // FrameItem[n].
    for (UIGameMain_FrameItem* slot : gameObject()->GetComponentsInChildren<UIGameMain_FrameItem>(true))
        FrameItem.emplace_back(slot);
    // The tray still runs with too few slots: SlotPosition clamps to the last one, so surplus
    // items share its place, and the last-slot warning stays off.
    if (static_cast<int>(FrameItem.size()) < kMaxItems)
        eng::Log::Error("UIGameMain_Frame: the tray has " + std::to_string(FrameItem.size()) +
                        " slots; its layout needs at least 7 UIGameMain_FrameItem children");
    if (EventManager* hub = EventManager::Instance()) {
        hub->ClickModelUp.Add(this, &UIGameMain_Frame::ClickModelUp);
        // Kept so that OnDestroy leaves the same hub it subscribed to, and does nothing if that
        // hub has gone first.
        hub_ = hub;
    }
}

void UIGameMain_Frame::OnDestroy() {
    // The hub outlives the panel when the scene goes; a handler left behind would call freed memory.
    if (EventManager* hub = hub_.Get()) hub->ClickModelUp.Remove(this, &UIGameMain_Frame::ClickModelUp);
}

void UIGameMain_Frame::Update() {
    // Slot places and sizes are worked out again only when the screen's revision has changed; on
    // other frames the row is left to its tweens.
    if (screenRevision_ == eng::Screen::revision()) return;
    screenRevision_ = eng::Screen::revision();
    int index = 0;
    for (const eng::Ref<InitialObjectItem>& entry : InitialModelItems) {
        if (InitialObjectItem* item = entry.Get()) {
            FitToSlot(*item, index);
            item->DOScale(eng::Vec3(item->minScale), kSlideSeconds, eng::Ease::Linear, nullptr);
            MoveToSlot(*item);
        }
        // Counts dead entries too, as Indexof does, so the size fitted here and the slot chosen in
        // MoveToSlot belong to the same index.
        ++index;
    }
}

void UIGameMain_Frame::OnOpen(UIGameMain* main) {
    mUIGameMain = main;
    for (const eng::Ref<UIGameMain_FrameItem>& slot : FrameItem)
        if (UIGameMain_FrameItem* live = slot.Get()) live->OnOpen();
}

void UIGameMain_Frame::ResetLevelData() {
    // Drops the row's references; the items themselves are not destroyed here.
    InitialModelItems.clear();
    puts_.clear();
    mergesInFlight_ = 0;
    rowLost_ = false;
    UpdateLastSlotWarning();
}

void UIGameMain_Frame::UpdateLastSlotWarning() {
    if (FrameItem.size() < static_cast<size_t>(kMaxItems)) return;
    // Warns while exactly one slot is free. The flag is set both ways, so each change of the row
    // has to be followed by this call or the warning goes stale.
    if (UIGameMain_FrameItem* last = FrameItem[kMaxItems - 1].Get()) last->SetWarning(Count() == kMaxItems - 1);
}

void UIGameMain_Frame::ShowFull() {
    UpdateLastSlotWarning();
    for (const eng::Ref<UIGameMain_FrameItem>& slot : FrameItem)
        if (UIGameMain_FrameItem* live = slot.Get()) live->Flash();
    // A short shake across, in canvas units, settling back where the tray stands.
    eng::Transform& t = transform();
    // The running shake is ended before home is read, because home is the point the offsets are
    // measured from and the place where the last step, dx 0, leaves the tray. Six steps of 0.05 s
    // make 0.3 s.
    shake_.Kill(true);
    const eng::Vec3 home = t.localPosition();
    shake_ = eng::Tween::Sequence();
    for (float dx : {-22.0f, 20.0f, -16.0f, 12.0f, -6.0f, 0.0f})
        shake_.Append(eng::Tween::LocalMove(t, {home.x + dx, home.y, home.z}, 0.05f).SetEase(eng::Ease::InOutSine));
    shake_.SetLink(*this);
}

// Returns true if the item was taken into the tray; on false neither the row nor puts_ has
// changed.
bool UIGameMain_Frame::ClickModelUp(InitialObjectItem* item) {
    if (!item) return false;
    LevelRoad* road = LevelRoad::Instance();
    if (!road || road->gameState.Var() != GameState::Underway) return false;

    // An empty row has no kind to look for and no neighbours to shift, so the first item goes
    // straight to slot 0.
    if (InitialModelItems.empty()) {
        puts_.emplace_back(item);
        InitialModelItems.emplace_back(item);
        FitToSlot(*item, 0);
        item->PointUp(SlotPosition(0), nullptr);
        return true;
    }
    // A full row can still be waiting for its triple to merge; further picks are refused until
    // MergoModel has removed the three.
    if (Count() >= kMaxItems) return false;

    const std::string& kind = item->ModelName();
    // Starts at 1 for the picked item itself, which is not in the row yet.
    int sameNum = 1;
    Node lastOfKind = InitialModelItems.end();
    for (Node it = InitialModelItems.begin(); it != InitialModelItems.end(); ++it) {
        if (!SameKind(*it, kind)) continue;
        ++sameNum;
        lastOfKind = it;
    }
    // Inserting behind the last of its kind keeps equal items side by side, which MergeCheck and
    // the explode prop rely on. With the row A B B C, a picked B gives sameNum 3 and lands at
    // index 3: A B B B C. A new kind goes to the end.
    const Node at = lastOfKind == InitialModelItems.end() ? InitialModelItems.end() : std::next(lastOfKind);
    InitialModelItems.emplace(at, item);
    puts_.emplace_back(item);

    // Tested after the insertion, so the new item counts. Filling the last slot with a first or
    // second of a kind loses the level; filling it with a third does not, as the merge will free
    // three slots.
    if (sameNum <= 2 && Count() >= kMaxItems) {
        rowLost_ = true;
        // The player sees why at once; the loss stands even if the row clears meanwhile.
        if (UIGameMain* screen = mUIGameMain.Get()) screen->ShowFailReason(kTrayFullCode);
        else ShowFull();
        // The callback looks the road up again when it fires and holds no pointer to the tray,
        // which may be gone by then.
        Qel::MonoExtension::Instance()->Delay(kFailDelay, [] {
            if (LevelRoad* road = LevelRoad::Instance()) road->GameFail();
        });
    }

    // Comes after the insertion because the size is fitted to the slot at the item's final index.
    FitToSlot(*item, Indexof(item));
    item->PointUp(SlotPosition(Indexof(item)), nullptr);
    if (sameNum > 2) {
        // The tray's own timed step, not the end of the item's flight: the rule does not move
        // when the animation changes, and a stopped animation cannot lose the merge.
        eng::Ref<UIGameMain_Frame> self = this;
        eng::Ref<InitialObjectItem> picked = item;
        Qel::MonoExtension::Instance()->Delay(kMergeDelay, [self, picked] {
            if (UIGameMain_Frame* tray = self.Get()) tray->MergeCheck(picked);
        });
    }
    // Replaces the new item's 0.3 s flight with the row's 0.2 s slide; its shrink and turn go on.
    BackMove(InitialModelItems.begin());
    UpdateLastSlotWarning();
    return true;
}

// The picked item was inserted behind its kind, so it should be the right end of the triple, with
// its partners one and two places to the left. Both are checked by kind again, since the row may
// have changed during the delay.
void UIGameMain_Frame::MergeCheck(const eng::Ref<InitialObjectItem>& picked) {
    const InitialObjectItem* item = picked.Get();
    if (!item) return;
    const Node node = Find(item);
    // The explode prop or a reset may have taken part of the triple during the pick: merging
    // whatever stands there now would remove items of other kinds, so the merge is skipped.
    if (node == InitialModelItems.end() || node == InitialModelItems.begin()) return;
    const Node middle = std::prev(node);
    if (middle == InitialModelItems.begin()) return;
    const Node left = std::prev(middle);
    if (!SameKind(*middle, item->ModelName()) || !SameKind(*left, item->ModelName())) return;

    eng::Ref<UIGameMain_Frame> self = this;
    // Runs when the merge animation reports its end. The event goes out even if the tray has been
    // destroyed meanwhile; the slide needs the tray.
    MergoModel(middle, [self] {
        EventManager* hub = EventManager::Instance();
        if (hub && !hub->ModelMergo.Empty()) hub->ModelMergo.Raise();
        if (UIGameMain_Frame* tray = self.Get()) tray->FrontMove();
    });
}

// Takes the middle node of the triple. The outer two items move to the middle one's position, and
// the middle one then plays its own ending through Mgnify.
void UIGameMain_Frame::MergoModel(Node _item, Action act) {
    if (_item == InitialModelItems.end() || _item == InitialModelItems.begin() ||
        std::next(_item) == InitialModelItems.end()) {
        eng::Log::Error("UIGameMain_Frame: MergoModel needs a node with a neighbour on each side");
        return;
    }
    const Node left = std::prev(_item);
    const Node right = std::next(_item);
    // The entries are copied out of the row because the nodes are erased below while the
    // animations still need the items.
    const eng::Ref<InitialObjectItem> middle = *_item;
    const eng::Ref<InitialObjectItem> leftItem = *left;
    const eng::Ref<InitialObjectItem> rightItem = *right;
    const eng::Vec3 at = middle ? PositionOf(*middle) : transform().position();
    const eng::Color color = middle ? middle->KindColor() : eng::Color::White();
    // Set before act can run, so handlers of the merge event find the colour of this merge.
    LastMergeColor = color;

    if (leftItem) leftItem->MergoModel(at, nullptr);
    if (rightItem) {
        // Undo answers Busy while this is above zero. Only the right item's move carries the
        // callback, so act runs once per merge and not once for each outer item.
        ++mergesInFlight_;
        eng::Ref<UIGameMain_Frame> self = this;
        rightItem->MergoModel(at, [self, middle, act = std::move(act)] {
            // A reset may have set the counter to 0 while this merge was still running; the test
            // keeps it from going negative.
            if (UIGameMain_Frame* tray = self.Get(); tray && tray->mergesInFlight_ > 0) --tray->mergesInFlight_;
            if (InitialObjectItem* grown = middle.Get()) grown->Mgnify();
            if (act) act();
        });
    }
    // The three leave the row at once, not at the end of the animation, so their slots can take
    // new picks. Erasing one after another needs a container whose other iterators stay valid, as
    // a list's do.
    InitialModelItems.erase(left);
    InitialModelItems.erase(right);
    InitialModelItems.erase(_item);
    UpdateLastSlotWarning();
    CreateMergoParticle(at, color);
}

// Gives -1 for an empty row, but the last index for an item that is not in it: 3 in a row of four.
// Use Find to learn whether an item is there.
int UIGameMain_Frame::Indexof(const InitialObjectItem* item) const {
    if (InitialModelItems.empty()) return -1;
    int index = 0;
    for (const eng::Ref<InitialObjectItem>& entry : InitialModelItems) {
        if (entry.Raw() == item) return index;
        ++index;
    }
    return index - 1;
}

UIGameMain_Frame::Node UIGameMain_Frame::Find(const InitialObjectItem* item) {
    for (Node it = InitialModelItems.begin(); it != InitialModelItems.end(); ++it)
        if (it->Raw() == item) return it;
    return InitialModelItems.end();
}

// Sends the items from start to the right end to their current slots; those left of start are not
// touched. Call it after the list has changed, as targets are looked up by index at that moment.
void UIGameMain_Frame::BackMove(Node start) {
    for (Node it = start; it != InitialModelItems.end(); ++it)
        if (InitialObjectItem* item = it->Get()) MoveToSlot(*item);
}

void UIGameMain_Frame::FrontMove() { BackMove(InitialModelItems.begin()); }

void UIGameMain_Frame::MoveToSlot(InitialObjectItem& item) {
    item.DOMovePos(SlotPosition(Indexof(&item)), kSlideSeconds, nullptr);
}

// Sets minScale so that the item fits its slot, but does not scale the item itself. An index
// outside the slots is clamped to the first or last; without a slot size or a mesh the old
// minScale stays.
void UIGameMain_Frame::FitToSlot(InitialObjectItem& item, int index) const {
    if (FrameItem.empty()) return;
    const size_t slot = index < 0 ? 0 : std::min(static_cast<size_t>(index), FrameItem.size() - 1);
    const UIGameMain_FrameItem* frame = FrameItem[slot].Get();
    const float span = frame ? frame->ItemSpan() : 0.0f;
    const auto* renderer = item.GetComponent<eng::MeshRenderer>();
    const eng::Mesh* mesh = renderer ? renderer->mesh() : nullptr;
    const eng::Camera* camera = eng::Camera::main();
    if (span <= 0.0f || !mesh || mesh->vertices.empty()) return;
    // The item as it will sit: upright again (its rotation at creation under its parent), seen
    // along the camera's right and up. Its board pose does not count.
    const eng::Transform* parent = item.transform().parent();
    const eng::Quat pose = (parent ? parent->rotation() : eng::Rotation::Identity()) * eng::Rotation::Euler(item.initRotate());
    const eng::Vec3 right = camera ? camera->transform().right() : eng::Vec3{1, 0, 0};
    const eng::Vec3 up = camera ? camera->transform().up() : eng::Vec3{0, 1, 0};
    // Start values far outside any mesh, so the first vertex replaces all four.
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    for (const eng::Vertex& v : mesh->vertices) {
        // Rotation is enough here: just the extents are used, and an offset would cancel out in
        // max minus min.
        const eng::Vec3 p = pose * v.position;
        minX = std::min(minX, glm::dot(p, right));
        maxX = std::max(maxX, glm::dot(p, right));
        minY = std::min(minY, glm::dot(p, up));
        maxY = std::max(maxY, glm::dot(p, up));
    }
    const float scale = parent ? parent->lossyScale().x : 1.0f;
    // Size on the view plane at local scale 1. For w = 4 and h = 1 the long-side limit is
    // kItemLongSide * span / 4 and the fill limit kItemFill * span / 2, because the root of the
    // area is 2; the smaller one wins.
    const float w = (maxX - minX) * scale, h = (maxY - minY) * scale;
    if (w <= 0.0f || h <= 0.0f) return;
    // A round item fills kItemFill of the slot; a long one (an ice cream, a pencil) as much as
    // its long side allows, so that the slender ones do not shrink to a sliver.
    item.minScale = std::min(kItemLongSide * span / std::max(w, h), kItemFill * span / std::sqrt(w * h));
}

// Clamps like FitToSlot, so the -1 of an empty row means slot 0. Without a usable slot the tray's
// own position is returned.
eng::Vec3 UIGameMain_Frame::SlotPosition(int index) const {
    if (FrameItem.empty()) return transform().position();
    const size_t slot = index < 0 ? 0 : std::min(static_cast<size_t>(index), FrameItem.size() - 1);
    const UIGameMain_FrameItem* item = FrameItem[slot].Get();
    return item ? item->GoPos() : transform().position();
}

// Removes the leftmost item, and its right neighbour too if that is of the same kind: A A B loses
// both A, A B B loses one A. The callback receives the kind and the number taken, or an empty name
// and 0 if the row was empty.
void UIGameMain_Frame::OnExplodeGetClick(ExplodeCallback callback) {
    if (InitialModelItems.empty()) {
        if (callback) callback(std::string(), 0);
        return;
    }
    const eng::Ref<InitialObjectItem> head = InitialModelItems.front();
    const std::string kind = head ? head->ModelName() : std::string();
    int count = 1;
    const Node second = std::next(InitialModelItems.begin());
    // Looking at one neighbour is enough, since equal items stand side by side.
    if (head && second != InitialModelItems.end() && SameKind(*second, kind)) {
        const eng::Ref<InitialObjectItem> secondItem = *second;
        InitialModelItems.erase(second);
        // The position is read for the stars before ExplodeModel starts to change the item.
        CreateMergoParticle(PositionOf(*secondItem), secondItem->KindColor());
        secondItem->ExplodeModel();
        count = 2;
    }
    InitialModelItems.pop_front();
    if (InitialObjectItem* item = head.Get()) {
        CreateMergoParticle(PositionOf(*item), item->KindColor());
        item->ExplodeModel();
    }
    FrontMove();
    UpdateLastSlotWarning();
    // Called last, when the row is already shortened and its items are on their way to their new
    // slots.
    if (callback) callback(kind, count);
}

// Changes nothing. Busy is tested before Empty, so a row that is about to merge reports Busy.
UIGameMain_Frame::UndoCheck UIGameMain_Frame::CheckUndo() const {
    const LevelRoad* road = LevelRoad::Instance();
    if (!road || road->gameState.Var() != GameState::Underway) return UndoCheck::Busy;
    if (rowLost_ || mergesInFlight_ > 0) return UndoCheck::Busy;
    // A triple waiting for its pick animation to end merges in a moment.
    for (const eng::Ref<InitialObjectItem>& entry : InitialModelItems) {
        const InitialObjectItem* item = entry.Get();
        if (item && std::count_if(InitialModelItems.begin(), InitialModelItems.end(),
                                  [&](const auto& other) { return SameKind(other, item->ModelName()); }) >= 3)
            return UndoCheck::Busy;
    }
    // Merges and explosions do not clean puts_, so an entry counts only if its item is alive and
    // still in the row.
    for (auto it = puts_.rbegin(); it != puts_.rend(); ++it)
        if (it->Get() && std::find(InitialModelItems.begin(), InitialModelItems.end(), *it) != InitialModelItems.end())
            return UndoCheck::Ready;
    return UndoCheck::Empty;
}

bool UIGameMain_Frame::OnRepealClick() {
    if (CheckUndo() != UndoCheck::Ready) return false;
    // The newest put still here: merged, exploded or destroyed entries fall away on the way.
    Node node = InitialModelItems.end();
    // Ends before puts_ runs empty because CheckUndo has just found an entry that is in the row.
    // With puts_ A, B, C and C no longer in the row, C is dropped and B goes back.
    while (node == InitialModelItems.end()) {
        const eng::Ref<InitialObjectItem> last = puts_.back();
        puts_.pop_back();
        if (last.Get()) node = std::find(InitialModelItems.begin(), InitialModelItems.end(), last);
    }
    const eng::Ref<InitialObjectItem> item = *node;
    // The erase returns the node behind the removed one, the first that has to slide left.
    const Node after = InitialModelItems.erase(node);
    item->OnRepealClick();
    if (LevelRoad* road = LevelRoad::Instance())
        if (InitialObjectManager* board = road->GenerateObject.Get()) board->ReturnItem(item.Get());
    // The items right of it close the gap.
    BackMove(after);
    UpdateLastSlotWarning();
    return true;
}

void UIGameMain_Frame::CreateMergoParticle(eng::Vec3 at, eng::Color color) {
    // The effect is optional: without a template the merge or explosion goes on without stars.
    if (!MergoParticle.asset) return;
    eng::SceneObject* effect = eng::Instantiate(*MergoParticle.asset);
    effect->transform().SetPosition({at.x, at.y - 0.1f, at.z});
    if (auto* particles = effect->GetComponent<eng::ParticleSystem>()) {
        // The template's shape and motion, in the kind's colour.
        eng::ParticleSettings& stars = particles->settings();
        // Colours are set before Play so that the first stars already have them; the end colour is
        // the same with alpha 0, which fades them out.
        stars.startColor = color;
        stars.endColor = {color.r, color.g, color.b, 0.0f};
        particles->Play();
    }
    eng::Ref<eng::SceneObject> handle = effect;
    // The effect is removed on a timer, through a reference, since it may have been destroyed
    // before the delay ends.
    Qel::MonoExtension::Instance()->Delay(kEffectSeconds, [handle] {
        if (eng::SceneObject* live = handle.Get()) eng::SceneObject::Destroy(live);
    });
}

}  // namespace GameMain::Runtime
