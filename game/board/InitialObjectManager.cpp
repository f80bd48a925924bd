/*
 * Runs a level's board from building to clearing. StarGame fetches the level's row, TemplateList
 * picks and shuffles templates, and CreateModel puts one copy per entry on the grid worked out in
 * Awake. AllObjectItems keeps an item until RemoveModelItem takes it out, while ResidueItem drops
 * it once the tray accepts it. Update turns a held touch into HandPress and its release into
 * ClickModelUp, with LastItem and CurrentSelected carrying the press between frames. ResetAllData
 * has to run before the next StarGame, since building only appends to AllObjectItems.
 */
#include "game/board/InitialObjectManager.h"

#include <algorithm>
#include <limits>
#include <random>

#include "framework/MonoExtension.h"
#include "framework/UIManager.h"
#include "game/board/InitialObjectItem.h"
#include "game/board/ItemGuide.h"
#include "game/data/QelData.h"
#include "game/data/ValueData.h"
#include "game/road/LevelRoad.h"
#include "hub/EventManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/EventSystem.h"
#include "services/AppflysManager.h"

namespace GameMain::Runtime {

HEAP_COMPONENT_NAMED(InitialObjectManager, "InitialObjectManager");

namespace {

// Must equal kGridColumns * kGridRows and the size of GenerateInitPoss, because numbers below it
// are used directly as indices into that array.
constexpr int kGridPoints = 30;
// The tutorial's 3 x 3 block in the middle of the grid (columns 1 to 3, rows 2 to 4).
constexpr std::array<int, 9> kGuidePoints = {8, 14, 20, 9, 15, 21, 10, 16, 22};
constexpr float kGuideHeightOffset = -0.5f;
constexpr float kLift = 0.1f;
// Between the top of the heap and the bottom of an item coming back over it.
constexpr float kReentryClearance = 0.1f;

// Removes at most one entry, the first that points at `target`; a target that is not listed leaves
// the list as it is.
template <class T>
void EraseFirst(std::vector<eng::Ref<T>>& list, const T* target) {
    auto it = std::find_if(list.begin(), list.end(), [target](const eng::Ref<T>& r) { return r.Raw() == target; });
    if (it != list.end()) list.erase(it);
}

}  // namespace

void InitialObjectManager::Reflect(eng::Reflector& r) {
    r.Field("MergoParticle", &InitialObjectManager::MergoParticle);
    r.Ref("Tran_LeftTop", &InitialObjectManager::Tran_LeftTop);
    r.Ref("Tran_RightDown", &InitialObjectManager::Tran_RightDown);
    r.Ref("Tran_MaxUpHeight", &InitialObjectManager::Tran_MaxUpHeight);
}

void InitialObjectManager::Awake() {
    // Can be null: StarGame then logs an error and builds nothing, and BuildNextMeshes returns at
    // once.
    assetsDataRandomRewards = AssetsDataRandomRewards::Load();
    EventManager* events = EventManager::Instance();
    // Each handler added here needs its matching Remove in OnDestroy.
    events->ExitGame.Add(this, &InitialObjectManager::ResetAllData);
    events->ResetLevelData.Add(this, &InitialObjectManager::ResetAllData);
    if (!gridMade_) CalculateGeneratePos();
}

void InitialObjectManager::OnDestroy() {
    // The hub may outlive the board (it survives scene changes): leave no dangling handler.
    if (EventManager* events = EventManager::Instance()) {
        events->ExitGame.Remove(this, &InitialObjectManager::ResetAllData);
        events->ResetLevelData.Remove(this, &InitialObjectManager::ResetAllData);
    }
}

// Splits the rectangle between the two corners into 5 x 6 cells and stores their centres column by
// column, so index = column * 6 + row. With corners at x -2.5 and 2.5, z 3 and -3, a cell is 1 x
// 1; index 8 is column 1, row 2, at x -1, z 0.5. kGuidePoints depends on this order.
void InitialObjectManager::CalculateGeneratePos() {
    if (!Tran_LeftTop || !Tran_RightDown) {
        eng::Log::Error("InitialObjectManager: Tran_LeftTop and Tran_RightDown must be set in the scene");
        return;
    }
    const eng::Vec3 l = Tran_LeftTop->position();
    const eng::Vec3 r = Tran_RightDown->position();
    const float dx = (r.x - l.x) / kGridColumns;
    // Taken as left minus right because rows run from the first corner towards smaller z; both
    // steps are positive when Tran_LeftTop has the smaller x and the larger z.
    const float dz = (l.z - r.z) / kGridRows;
    for (int c = 0; c < kGridColumns; ++c)
        for (int row = 0; row < kGridRows; ++row)
            GenerateInitPoss[static_cast<size_t>(c * kGridRows + row)] =
                eng::Vec3{l.x + dx * 0.5f + dx * c, l.y, l.z - dz * 0.5f - dz * row};
    // Set only once the points exist; with a corner unset it stays false and the grid keeps its
    // default values.
    gridMade_ = true;
}

eng::Vec3 InitialObjectManager::GatherPoint() const {
    return Tran_MaxUpHeight ? Tran_MaxUpHeight->position() : transform().position();
}

eng::Vec3 InitialObjectManager::ReentryPoint(const InitialObjectItem& item) const {
    eng::Vec3 drop = GatherPoint();
    // Dropped into a heap taller than the gather point, an item would start inside the ones
    // there, and the push apart throws them about (out of view again, and again).
    // From the item's origin down to the bottom of its bounds (the mesh need not sit on its origin).
    const auto* own = item.GetComponent<eng::MeshRenderer>();
    // Stays 0 for an item without a renderer, which treats its origin as its lowest point.
    float below = 0.0f;
    if (own) {
        const eng::Bounds b = own->bounds();
        below = item.transform().position().y - b.min().y;
    }
    // Minus infinity lets an empty heap drop out of the max below, leaving the gather point's
    // height unchanged.
    float top = -std::numeric_limits<float>::infinity();
    // Only items at rest make the heap: one still falling (another that just came back, say)
    // would lift every later drop higher than the last.
    for (const eng::Ref<InitialObjectItem>& entry : ResidueItem) {
        const InitialObjectItem* other = entry.Get();
        // The item itself is skipped, or its own bounds could raise its drop point. One without a
        // rigidbody counts as resting.
        if (!other || other == &item || (other->body() && !other->body()->IsSettled())) continue;
        if (const auto* renderer = other->GetComponent<eng::MeshRenderer>()) top = std::max(top, renderer->bounds().max().y);
    }
    // With the heap's top at 4.0 and the origin 0.3 above the item's bottom, the height is at
    // least 4.4, which puts the bottom at 4.1. A gather point at 6 would win and stay 6.
    drop.y = std::max(drop.y, top + below + kReentryClearance);
    return drop;
}

// --- levels ------------------------------------------------------------------------------------

void InitialObjectManager::StarGame(int level) {
    EventManager* events = EventManager::Instance();
    if (!events->StartGame.Empty()) events->StartGame.Raise();
    // ResetAllData leaves this list alone, so entries of the previous level's destroyed items are
    // dropped here.
    ResidueItem.clear();
    GetReward = 0;
    if (!assetsDataRandomRewards) {
        eng::Log::Error("InitialObjectManager: no level table, no level is built");
        return;
    }
    // A true answer is treated as "tutorial still pending": it forces row 0 here, and it blocks
    // the board's own picks in HandPress and Update.
    const bool newHand = Qel::QelData::CheckGuideComplete(1);
    if (newHand) {
        ValueData::SetCurrentSelectedLevel(0);
        level = 0;
    }
    LevelRoad* road = LevelRoad::Instance();
    // The road's table comes first when it has one; otherwise the board reads the row from the
    // table it loaded itself.
    const LevelItem row = road && road->TableLevel ? road->GetLevelTable(level)
                                                   : assetsDataRandomRewards->GetLevelTable(level);
    CreateModel(row, newHand);
    if (newHand) {
        // Opened after CreateModel, so the guide is handed a board that already has its items. The
        // cast gives null for a panel that is no ItemGuide, and the hand-over is then skipped.
        Qel::UIBase* panel = Qel::UIManager::Instance().OpenCanvas("Guide_ClickItem");
        if (auto* guide = dynamic_cast<ItemGuide*>(panel)) guide->SetAllItesm(this);
    } else {
        // Only non-tutorial starts are reported here; a level below CurrentMaxLevel carries the
        // mark "rep".
        AppflysManager::Instance()->PlayGame(level, level < ValueData::CurrentMaxLevel() ? "rep" : "");
    }
    eng::Log::Info("关卡:" + std::to_string(row.level) + ",关卡内奖励：" + std::to_string(row.RewardNum) +
                   "，关卡内个数：" + std::to_string(row.SumModelCount));
}

// Returns pointers to the shared prototypes, not to copies: CreateModel instantiates them. An
// entry with count 2 adds six pointers, three for each of two different templates.
std::vector<InitialObjectItem*> InitialObjectManager::TemplateList(const LevelItem& levelItem) {
    std::vector<InitialObjectItem*> list;
    for (const ModelItem& entry : levelItem.Models) {
        const ModelItemTemplate* kind = assetsDataRandomRewards->FindTemplates(entry.modelType);
        // An unknown kind or a count of zero or less adds nothing, and the rest of the row is
        // still built.
        if (!kind || entry.count <= 0) continue;
        // Templates of this kind not yet chosen by an earlier entry of the row.
        int available = 0;
        for (const auto& go : kind->GOs)
            if (std::find(list.begin(), list.end(), go.asset->GetComponent<InitialObjectItem>()) == list.end()) ++available;
        int count = entry.count;
        // The table is checked when loaded; a table made in code could still ask for more
        // templates than are left, and the draw below would never end.
        if (count > available) {
            eng::Log::Error("InitialObjectManager: level " + std::to_string(levelItem.level) + " asks for " +
                            std::to_string(count) + " more templates of " + std::string(ModelTypeName(entry.modelType)) +
                            ", which has " + std::to_string(available) + " left");
            count = available;
        }
        const std::string kindName(ModelTypeName(entry.modelType));
        std::vector<InitialObjectItem*> taken;
        // Draws at random and throws away templates already in the list, so no template is chosen
        // twice in a level. The cap above guarantees that enough unused ones remain for the loop
        // to end.
        while (static_cast<int>(taken.size()) < count) {
            eng::SceneObject* prototype = kind->GOs[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(kind->GOs.size())))].asset;
            auto* item = prototype->GetComponent<InitialObjectItem>();
            if (std::find(list.begin(), list.end(), item) != list.end()) continue;
            taken.push_back(item);
            for (int i = 0; i < 3; ++i) {
                list.push_back(item);
                // Configures the prototype itself, before CreateModel copies it. The name joins
                // kind and template, such as "animal" + "bear" giving "animalbear".
                item->OnInit(kindName + prototype->name(), prototype->transform().eulerAngles());
            }
        }
    }
    // A fresh generator with the default seed each time: the shuffle of a given list is fixed.
    std::mt19937 shuffle;
    std::vector<std::pair<uint32_t, InitialObjectItem*>> keyed;
    keyed.reserve(list.size());
    // Keys go to positions, not to items, so two lists of equal length are rearranged in the same
    // way. What varies between runs is which templates were drawn and where they land.
    for (InitialObjectItem* item : list) keyed.push_back({static_cast<uint32_t>(shuffle()), item});
    // Stable, so that entries with equal keys keep their order and the result stays fixed.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) list[i] = keyed[i].second;
    return list;
}

void InitialObjectManager::CreateModel(const LevelItem& levelItem, bool newHand) {
    std::vector<InitialObjectItem*> templates = TemplateList(levelItem);
    eng::Log::Warning("物品种类" + std::to_string(templates.size() / 3));
    const eng::Vec3 gather = GatherPoint();
    std::vector<int> free;
    int n = 0;
    // The marks are this level's rewards, as many as the row says: names left from an earlier
    // level would put bubbles on kinds that were never meant to pay.
    reawardNames.clear();
    // Appended to without clearing: entries left from an earlier level would keep RemoveModelItem
    // from ever finding the list empty, and the level could not be won.
    AllObjectItems.reserve(AllObjectItems.size() + templates.size());
    ResidueItem.reserve(templates.size());
    for (InitialObjectItem* prototype : templates) {
        // Points are used up without repetition and refilled when none are left, so each round of
        // 30 items (9 in the tutorial) gets distinct points.
        if (free.empty()) {
            if (newHand) free.assign(kGuidePoints.begin(), kGuidePoints.end());
            else for (int i = 0; i < kGridPoints; ++i) free.push_back(i);
        }
        // The tutorial always takes the first point left, which fills its block in the order of
        // kGuidePoints; other levels pick at random.
        const int i = newHand ? 0 : eng::Random::Range(0, static_cast<int>(free.size()));
        const eng::Vec3 p = GenerateInitPoss[static_cast<size_t>(free[static_cast<size_t>(i)])];
        // Integer division on purpose to make whole steps: items 0 to 28 get 0, 29 to 57 get 1, 58
        // to 86 get 2. Later items start above the earlier ones instead of inside them.
        const float offset = newHand ? kGuideHeightOffset : static_cast<float>(n / (kGridPoints - 1));
        free.erase(free.begin() + i);
        // Born at its spawn point: made at the template's place, every item of a level would
        // start inside every other for a moment, and the physics world pays for each such pair.
        eng::SceneObject* object = eng::Instantiate(*prototype->gameObject(), {p.x, p.y + offset, p.z},
                                                    prototype->transform().rotation(), &transform());
        auto* item = object->GetComponent<InitialObjectItem>();
        // Looks at every third item of the shuffled order and marks its kind unless already
        // marked, up to RewardNum. With RewardNum 2, if items 0 and 3 share a kind, item 6 gets
        // the next chance. Repeats can use up the chances, so fewer kinds than RewardNum may be
        // marked.
        if (n % 3 == 0 && static_cast<int>(reawardNames.size()) < levelItem.RewardNum &&
            std::find(reawardNames.begin(), reawardNames.end(), item->ModelName()) == reawardNames.end())
            reawardNames.push_back(item->ModelName());
        item->GatherTogether(gather);
        AllObjectItems.push_back(object);
        ResidueItem.push_back(item);
        ++n;
    }
    eng::Log::Warning("奖励的个数" + std::to_string(levelItem.RewardNum));
}

// Destroys items directly instead of through RemoveModelItem, so emptying the board this way never
// calls GameWin.
void InitialObjectManager::ResetAllData() {
    CurrentSelected.Reset();
    LastItem.clear();
    for (const eng::Ref<eng::SceneObject>& object : AllObjectItems)
        if (eng::SceneObject* live = object.Get()) eng::SceneObject::Destroy(live);
    AllObjectItems.clear();
}

void InitialObjectManager::RemoveModelItem(eng::SceneObject* _item) {
    EraseFirst(AllObjectItems, _item);
    // Items waiting in the tray are still listed, so picking the last one off the board does not
    // win; it has to be removed here first.
    if (AllObjectItems.empty()) {
        if (LevelRoad* road = LevelRoad::Instance()) road->GameWin();
    }
}

bool InitialObjectManager::JuageIsReawrdObject(const std::string& str) {
    auto it = std::find(reawardNames.begin(), reawardNames.end(), str);
    if (it == reawardNames.end()) return false;
    // Erasing the mark makes a kind pay once, although three or more items carry its name.
    reawardNames.erase(it);
    return true;
}

// --- picking -----------------------------------------------------------------------------------

void InitialObjectManager::Update() {
    LevelRoad* road = LevelRoad::Instance();
    // Outside a running level no touch is read, and the frame is used to prepare meshes instead.
    if (!road || road->gameState.Var() != GameState::Underway) {
        BuildNextMeshes();
        return;
    }
    if (eng::Input::GetMouseButton(0)) {
        // Over the UI the press is ignored, and an item already lifted stays lifted.
        if (eng::EventSystem::IsPointerOverUI()) return;
        if (eng::Camera* camera = eng::Camera::main()) {
            const eng::Ray ray = camera->ScreenPointToRay(eng::Vec3(eng::Input::mousePosition(), 0.0f));
            eng::RaycastHit hit;
            if (eng::Physics::Raycast(ray, hit, kPickDistance, kItemLayerMask)) {
                if (auto* item = hit.gameObject()->GetComponent<InitialObjectItem>()) {
                    HandPress(item);
                    return;
                }
            }
        }
        // The queue entry has to go together with the lifted item: if it stayed, HandPress would
        // find the item still queued on the next touch and not lift it.
        ClearLast();
        if (InitialObjectItem* lifted = CurrentSelected.Get()) {
            lifted->ShiftOut();
            CurrentSelected.Reset();
        }
        return;
    }
    // Empties the queue while no button is held but leaves CurrentSelected, which the release
    // below still needs.
    ClearLast();
    if (eng::Input::GetMouseButtonUp(0)) {
        // During the tutorial its panel offers the items; the board takes no picks of its own.
        // (Asked only on a release: the tutorial flags are parsed from the store on each call.)
        if (Qel::QelData::CheckGuideComplete(1)) return;
        // Null when the finger slid off the items before the release, since the held branch has
        // already dropped the item; nothing is picked then.
        if (InitialObjectItem* lifted = CurrentSelected.Get()) {
            HightY = -1.0f;
            ClickModelUp(lifted);
            CurrentSelected.Reset();
        }
    }
}

// Handles one template per call and remembers its place in meshKind_ and meshTemplate_. Two kinds
// with 3 and 2 templates take five calls; after that the loop ends at once.
void InitialObjectManager::BuildNextMeshes() {
    if (!assetsDataRandomRewards) return;
    const std::vector<ModelItemTemplate>& kinds = assetsDataRandomRewards->ModelTemplate;
    while (meshKind_ < kinds.size()) {
        const std::vector<eng::AssetRef<eng::SceneObject>>& templates = kinds[meshKind_].GOs;
        if (meshTemplate_ >= templates.size()) {
            ++meshKind_;
            meshTemplate_ = 0;
            continue;
        }
        // The position moves on before the null check, so an empty entry is passed over in the
        // same call and cannot stall the walk.
        eng::SceneObject* prototype = templates[meshTemplate_++].asset;
        if (!prototype) continue;
        prototype->GetComponentsInChildren(meshFilters_, true);
        eng::PhysicsWorld* physics = eng::PhysicsWorld::Current();
        for (eng::MeshFilter* filter : meshFilters_) {
            const std::shared_ptr<eng::Mesh>& mesh = filter->sharedMesh();
            // An item collides as its mesh's hull (InitialObjectItem::Awake).
            if (physics) physics->PrepareHull(mesh);
        }
        return;
    }
}

// Called on each frame the touch rests on an item. Touching A queues and lifts it; further frames
// on A change nothing; sliding to B queues B, and the loop below then drops A and leaves B
// selected.
void InitialObjectManager::HandPress(InitialObjectItem* item) {
    if (Qel::QelData::CheckGuideComplete(1)) return;
    const bool queued = std::any_of(LastItem.begin(), LastItem.end(), [item](const auto& r) { return r.Raw() == item; });
    if (!queued) {
        LastItem.push_back(item);
        // The height is measured only for a newly selected item, so one that is still selected is
        // not raised by another kLift from its lifted position.
        if (CurrentSelected.Get() != item) HightY = item->transform().position().y + kLift;
        item->PointDown(HightY);
    }
    while (LastItem.size() >= 2) {
        eng::Ref<InitialObjectItem> oldest = LastItem.front();
        LastItem.pop_front();
        if (InitialObjectItem* dropped = oldest.Get()) dropped->ShiftOut();
    }
    if (LastItem.size() == 1) CurrentSelected = LastItem.front();
}

void InitialObjectManager::ClearLast() {
    if (!LastItem.empty()) LastItem.pop_front();
}

void InitialObjectManager::ClickModelUp(InitialObjectItem* item) {
    // The tray listens whenever a level runs; with no listener the answer is false.
    const bool taken = EventManager::Instance()->ClickModelUp.Raise(item);
    // Leaves only ResidueItem; AllObjectItems keeps the item, because it is still part of the
    // level while in the tray.
    if (taken) EraseFirst(ResidueItem, item);
    else item->ShiftOut();
}

void InitialObjectManager::ReturnItem(InitialObjectItem* item) {
    // Null is ignored and an item already listed is not added again: a second entry could make
    // OnExplodeClick count one item twice towards a triple.
    if (item && std::find(ResidueItem.begin(), ResidueItem.end(), item) == ResidueItem.end()) ResidueItem.emplace_back(item);
}

// --- props -------------------------------------------------------------------------------------

void InitialObjectManager::OnRefreshPosClick() {
    std::vector<int> free;
    const eng::Vec3 gather = GatherPoint();
    for (size_t i = 0; i < ResidueItem.size(); ++i) {
        InitialObjectItem* item = ResidueItem[i].Get();
        // Refilled every 30 entries, so items of one round never share a grid point.
        if (free.empty())
            for (int k = 0; k < kGridPoints; ++k) free.push_back(k);
        const int j = eng::Random::Range(0, static_cast<int>(free.size()));
        const eng::Vec3 p = GenerateInitPoss[static_cast<size_t>(free[static_cast<size_t>(j)])];
        free.erase(free.begin() + j);
        // Checked after the draw, so a destroyed item still uses up a point and its index.
        if (!item) continue;
        // Same whole steps as in CreateModel: index 28 stays at grid height, 29 starts 1 higher,
        // 58 starts 2 higher.
        item->transform().SetPosition({p.x, p.y + static_cast<float>(static_cast<int>(i) / (kGridPoints - 1)), p.z});
        item->GatherTogether(gather);
    }
}

void InitialObjectManager::OnExplodeClick(const std::string& kind, int count) {
    std::string name = kind;
    if (name.empty() || count >= 3) {
        // An empty tray and an empty board: the level was already won, nothing to explode.
        if (ResidueItem.empty() || !ResidueItem.front()) return;
        name = ResidueItem.front()->ModelName();
    }
    // The number still missing from a triple: 2 given up by the tray leaves 1 to find, 1 leaves 2,
    // and none leaves 3.
    const int wanted = 3 - std::clamp(count, 0, 3);
    // Gathered first and exploded afterwards, because erasing from ResidueItem while looping over
    // it would invalidate the loop. If the board holds fewer than wanted, those found are
    // exploded.
    std::vector<eng::Ref<InitialObjectItem>> collected;
    for (const eng::Ref<InitialObjectItem>& entry : ResidueItem) {
        if (entry && entry->ModelName() == name) collected.push_back(entry);
        if (static_cast<int>(collected.size()) >= wanted) break;
    }
    for (const eng::Ref<InitialObjectItem>& entry : collected) {
        InitialObjectItem* item = entry.Get();
        if (!item) continue;
        // Position and colour are read before ExplodeModel, so the puff does not depend on the
        // state that call leaves the item in.
        const eng::Vec3 at = item->transform().position();
        const eng::Color color = item->KindColor();
        item->ExplodeModel();
        EraseFirst(ResidueItem, item);
        CreateMergoParticle(at, color);
    }
}

void InitialObjectManager::CreateMergoParticle(eng::Vec3 StarPos) {
    if (!MergoParticle) return;
    eng::SceneObject* effect = eng::Instantiate(*MergoParticle.asset);
    effect->transform().SetPosition({StarPos.x, StarPos.y - 0.1f, StarPos.z});
    if (auto* particles = effect->GetComponent<eng::ParticleSystem>()) particles->Play();
    // The delayed call captures only this handle, not the board, so it does not need the board to
    // exist a second later. An effect destroyed earlier reads as null and is skipped.
    eng::Ref<eng::SceneObject> handle = effect;
    Qel::MonoExtension::Instance()->Delay(1.0f, [handle] {
        if (eng::SceneObject* live = handle.Get()) eng::SceneObject::Destroy(live);
    });
}

void InitialObjectManager::CreateMergoParticle(eng::Vec3 StarPos, eng::Color color) {
    if (!MergoParticle) return;
    if (auto* particles = MergoParticle.asset->GetComponent<eng::ParticleSystem>()) {
        // The template is only read by Instantiate, so the tint travels with the copy.
        particles->settings().startColor = color;
        // Same colour with zero alpha, so the puff fades out without changing its hue.
        particles->settings().endColor = {color.r, color.g, color.b, 0.0f};
    }
    CreateMergoParticle(StarPos);
}

void InitialObjectManager::FindThreeGo() {
    if (AllObjectItems.empty() || !AllObjectItems.front()) return;
    auto* first = AllObjectItems.front()->GetComponent<InitialObjectItem>();
    if (!first) return;
    // Copied, since the first item may be gone once the offers below begin.
    const std::string name = first->ModelName();
    // A separate list of handles, because a listener may change AllObjectItems or destroy items
    // while the offers run; destroyed ones are skipped.
    std::vector<eng::Ref<InitialObjectItem>> same;
    for (const eng::Ref<eng::SceneObject>& object : AllObjectItems) {
        if (!object) continue;
        auto* item = object->GetComponent<InitialObjectItem>();
        if (item && item->ModelName() == name) same.push_back(item);
    }
    EventManager* events = EventManager::Instance();
    for (const eng::Ref<InitialObjectItem>& item : same)
        if (item && !events->ClickModelUp.Empty()) events->ClickModelUp.Raise(item.Get());
}

}  // namespace GameMain::Runtime
