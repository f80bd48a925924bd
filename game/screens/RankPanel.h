#pragma once
// The leaderboard, made up on the device: the player's own entry (stored rank, last synchronised
// best score, a drawn avatar, the name "Self") under a column of neighbours whose names and
// avatars are drawn from RankListData and whose ranks and scores follow from the player's.
// Each open after the best score rose improves the stored rank by a random amount, and the
// column scrolls up into place. Opened from the level select with no arguments.
//
// Every entry has the children "Picture" (Image), "NameText", "RankText" and "ScoreText" (Text).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/UIBase.h"
#include "platform/core/Ref.h"
#include "platform/tween/TweenHandle.h"

namespace eng {
class Button;
class RectTransform;
struct Sprite;
class Text;
class Transform;
}  // namespace eng

namespace GameMain::Runtime {

struct RankListData;

class RankPanel : public Qel::UIBase {
public:
    static void Reflect(eng::Reflector& r);
    // Creation: the endless pulse of Light.
    void Awake() override;
    void OnDestroy() override;

    // --- the panel ---
    // First open: remembers the column's start height, loads the pool, binds the close button,
    // fills the player's entry and the header labels.
    void Init() override;
    // Every open: syncs the rank with the best score, refills the entries, scrolls the column.
    void OnOpen() override;
    using Qel::UIBase::OnOpen;
    // Draws the player's name and avatar once, then shows the player's entry.
    void SetSlefInit();
    // The header labels and the player's own name from their text codes.
    void SetLangue();
    // After a language switch: the header and the player's name again.
    void ChangeLanguage() override { SetLangue(); }
    // The player's entry: synchronised score and rank.
    void UpdateSelfItem();
    // The neighbours, drawn anew (names and avatars may repeat).
    void InitItemList();

    // --- the numbers (pure; the panel uses them) ---
    // The rank gain for a best score that rose by `d`: 1 .. d/10 - 1, and 1 where that range is empty.
    static int RankDrop(int d);
    // Score of neighbour `k` for the synchronised score `T`; `c` is the drawn step of k 0 (4 or 5)
    // and k 1 (2 or 3), unused below.
    static int EntryScore(int T, int k, int c);
    // Rank of neighbour `k` for the player's rank `R`: entries 0 and 1 just above, the others
    // below; none shares the player's own rank (each has another score).
    static int EntryRank(int R, int k) { return k < 2 ? R + k - 2 : R + k - 1; }

    // --- stored values ---
    static int selfNameIndex();  // -1 until drawn
    static void SetSelfNameIndex(int value);
    static int selfPicIndex();   // -1 until drawn
    static void SetSelfPicIndex(int value);
    static int TotalRankScore();  // the best score last synchronised with
    static void SetTotalRankScore(int value);
    static int selfRank();
    static void SetSelfRank(int value);

    static constexpr std::string_view kSelfNameIndexKey = "PibbleSelfNameIndex";
    static constexpr std::string_view kSelfPicIndexKey = "PibbleSelfPicIndex";
    static constexpr std::string_view kTotalRankScoreKey = "PibbleTotalRankScore";
    static constexpr std::string_view kSelfRankKey = "PibbleSelfRank";
    static constexpr int kStartRank = 99999;
    static constexpr const char* kSelfNameCode = "30902";  // the player's own name ("You")
    static constexpr const char* kTitleCode = "10006";
    static constexpr const char* kPlayerCode = "10007";
    static constexpr const char* kScoreCode = "20011";
    static constexpr float kScrollY = 390;        // where the column settles, local y
    static constexpr float kScrollSeconds = 2;
    static constexpr float kLightScale = 1.2f;
    static constexpr float kLightSeconds = 0.7f;

    // --- set in the template ---
    float originY = 0;                        // ListTrans's local y at the first open
    eng::Ref<eng::RectTransform> mask;        // the column's clipping rectangle
    eng::Ref<eng::Transform> ListTrans;       // the scrolling column
    eng::Ref<eng::Button> getBtn;             // close
    eng::Ref<eng::Transform> selfItem;        // the player's entry
    std::vector<eng::Ref<eng::Transform>> itemList;  // the neighbours, index 0 on top
    eng::Ref<eng::Transform> Light;           // decorative, pulsing
    eng::Ref<eng::Text> Title, Player, Score;

    std::shared_ptr<RankListData> rankListData;  // loaded by Init

private:
    // Writes one entry's labels and picture; a missing child is skipped.
    static void ShowEntry(eng::Transform& entry, const std::shared_ptr<eng::Sprite>* picture, const std::string* name,
                          int rank, int score);

    eng::TweenHandle lightTween_;
    eng::TweenHandle scrollTween_;
};

}  // namespace GameMain::Runtime
