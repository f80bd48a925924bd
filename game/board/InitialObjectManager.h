#pragma once
// The board: builds a level's items in the walled box (templates chosen per kind, three items
// each, shuffled, dropped from a 5 x 6 grid and pushed towards the middle), keeps the lists of
// live items, wins the level when the last one is removed, turns touches into picks offered to
// the tray, and runs the shuffle and auto-match props. Sits under the game controller.
#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "game/board/AssetsDataRandomRewards.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"

namespace eng {
class MeshFilter;
class SceneObject;
class Transform;
}  // namespace eng

namespace GameMain::Runtime {

class InitialObjectItem;

class InitialObjectManager : public eng::Component {
public:
    static void Reflect(eng::Reflector& r);

    // --- levels ---
    // Builds level `level`, the one the road selected (row 0, and the stored level set to 0,
    // while the first-level tutorial is pending). Expects the previous level cleared by
    // ResetAllData.
    void StarGame(int level);
    // Destroys every item of the level (ExitGame, ResetLevelData).
    void ResetAllData();
    // Takes a live item out of the level; the last one wins it.
    void RemoveModelItem(eng::SceneObject* _item);
    // True once for each kind name marked for a reward; the mark is used up.
    bool JuageIsReawrdObject(const std::string& str);

    // --- picking ---
    void HandPress(InitialObjectItem* item);
    // Takes the oldest pressed entry off, without dropping its item.
    void ClearLast();
    // Offers an item to the tray: taken, it leaves the board; refused, it drops back.
    void ClickModelUp(InitialObjectItem* item);
    // An item the tray gave back (undo) lies on the board again and can be picked.
    void ReturnItem(InitialObjectItem* item);

    // --- props ---
    // Throws every item on the board back to a random grid point (higher past 29 items).
    void OnRefreshPosClick();
    // Explodes the items of `kind` still needed for a triple after the tray gave up `count`;
    // an empty kind (or count >= 3) takes the first board item's kind.
    void OnExplodeClick(const std::string& kind, int count);
    // The merge puff 0.1 below `StarPos`, gone after 1 s; tinted in `color` when given.
    void CreateMergoParticle(eng::Vec3 StarPos);
    void CreateMergoParticle(eng::Vec3 StarPos, eng::Color color);
    // Offers every live item of the first live item's kind to the tray (bound to nothing).
    void FindThreeGo();

    // --- places ---
    eng::Vec3 GatherPoint() const;  // Tran_MaxUpHeight's position (the board's when unset)
    // Where an item that left every camera's view comes back: over the gather point, and above
    // the heap (its items at rest) when the heap has grown past it. `item` does not count.
    eng::Vec3 ReentryPoint(const InitialObjectItem& item) const;
    const std::array<eng::Vec3, 30>& GenerateInitPossPoints() const { return GenerateInitPoss; }

    // --- hooks ---
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Scene settings.
    eng::AssetRef<eng::SceneObject> MergoParticle;  // the merge effect template
    eng::Ref<eng::Transform> Tran_LeftTop;          // spawn area corner; its height is the grid's
    eng::Ref<eng::Transform> Tran_RightDown;
    eng::Ref<eng::Transform> Tran_MaxUpHeight;      // gather point above the middle of the box

    // The level's state. Destroyed items read as null in every list.
    eng::Ref<InitialObjectItem> CurrentSelected;          // the lifted item
    std::deque<eng::Ref<InitialObjectItem>> LastItem;     // pressed items, at most one between frames
    std::vector<eng::Ref<eng::SceneObject>> AllObjectItems;  // every live item, board and tray
    std::vector<eng::Ref<InitialObjectItem>> ResidueItem;    // items still on the board
    std::shared_ptr<AssetsDataRandomRewards> assetsDataRandomRewards;
    std::vector<std::string> reawardNames;  // this level's reward kinds, at most its RewardNum
    float HightY = -1.0f;                   // lift height of the pressed item; -1 when none
    static inline int GetReward = 0;        // marked items removed in this level

    static constexpr int kGridColumns = 5;
    static constexpr int kGridRows = 6;
    static constexpr int kItemLayerMask = 1 << 8;
    static constexpr float kPickDistance = 100.0f;

private:
    void CalculateGeneratePos();
    void CreateModel(const LevelItem& levelItem, bool newHand);
    // Three entries per chosen template, configured and shuffled.
    std::vector<InitialObjectItem*> TemplateList(const LevelItem& levelItem);

    // While no level is in play (the loading bar, the level select), the item templates' meshes
    // are built ahead, one template a frame: built at their first use, they made the session's
    // first level builds twice as slow.
    void BuildNextMeshes();

    std::array<eng::Vec3, 30> GenerateInitPoss{};
    bool gridMade_ = false;
    size_t meshKind_ = 0, meshTemplate_ = 0;  // the next template BuildNextMeshes takes
    std::vector<eng::MeshFilter*> meshFilters_;
};

}  // namespace GameMain::Runtime
