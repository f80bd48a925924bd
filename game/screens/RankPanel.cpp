/*
 * Builds a leaderboard from the player's stored rank and score and from randomly drawn neighbours.
 * Init prepares the pool, the column's start height and the player's avatar, which OnOpen then
 * relies on. OnOpen brings the stored rank and score up to date first, writes the entries from
 * those stored values, and starts the scroll last. The player's values in Prefs carry over between
 * openings, while the neighbours are redrawn and not stored.
 */
#include "game/screens/RankPanel.h"

#include "framework/AudioExtend.h"
#include "framework/LanguageManager.h"
#include "framework/UIManager.h"
#include "game/data/ValueData.h"
#include "game/screens/RankListData.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/prefs/Prefs.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace GameMain::Runtime {

HEAP_COMPONENT(RankPanel);

void RankPanel::Reflect(eng::Reflector& r) {
    Qel::UIBase::Reflect(r);
    r.Ref("mask", &RankPanel::mask);
    r.Ref("ListTrans", &RankPanel::ListTrans);
    r.Ref("getBtn", &RankPanel::getBtn);
    r.Ref("selfItem", &RankPanel::selfItem);
    r.Ref("itemList", &RankPanel::itemList);
    r.Ref("Light", &RankPanel::Light);
    r.Ref("Title", &RankPanel::Title);
    r.Ref("Player", &RankPanel::Player);
    r.Ref("Score", &RankPanel::Score);
}

// --- stored values ----------------------------------------------------------------------------

int RankPanel::selfNameIndex() { return eng::Prefs::GetInt(kSelfNameIndexKey, -1); }
void RankPanel::SetSelfNameIndex(int value) { eng::Prefs::SetInt(kSelfNameIndexKey, value); }
int RankPanel::selfPicIndex() { return eng::Prefs::GetInt(kSelfPicIndexKey, -1); }
void RankPanel::SetSelfPicIndex(int value) { eng::Prefs::SetInt(kSelfPicIndexKey, value); }
int RankPanel::TotalRankScore() { return eng::Prefs::GetInt(kTotalRankScoreKey, 0); }
void RankPanel::SetTotalRankScore(int value) { eng::Prefs::SetInt(kTotalRankScoreKey, value); }
int RankPanel::selfRank() { return eng::Prefs::GetInt(kSelfRankKey, kStartRank); }
void RankPanel::SetSelfRank(int value) { eng::Prefs::SetInt(kSelfRankKey, value); }

// --- the numbers --------------------------------------------------------------------------------

int RankPanel::RankDrop(int d) {
    // A rise of 57 gives upper 5 and so a gain of 1 to 4 places; a rise of 20 gives upper 2 and
    // exactly 1 place.
    const int upper = d / 10;  // exclusive; truncates toward zero
    // A rise under 20 leaves [1, upper) empty: the player still climbs one place.
    return upper > 1 ? eng::Random::Range(1, upper) : 1;
}

// With T 1234 the step B is 12 * 10 = 120. Entry 0 with c 5 then shows 1234 + 120 + 50 = 1404,
// entry 1 with c 2 shows 1374, entry 2 shows 1234 - 120 - 10 = 1104 and entry 3 shows 1094.
int RankPanel::EntryScore(int T, int k, int c) {
    // T cut down to whole hundreds and divided by ten, computed in single precision as the
    // leaderboard always has been.
    const int B = static_cast<int>(static_cast<float>(T) * 0.01f) * 10;
    if (k <= 1) return T + B + 10 * c;
    // The floor matters for small scores: T 15 at k 3 would otherwise give 15 - 0 - 20 = -5.
    return std::max(0, T - B - 10 * (k - 1));
}

// --- the panel ----------------------------------------------------------------------------------

void RankPanel::Awake() {
    Qel::UIBase::Awake();
    if (eng::Transform* light = Light.Get()) {
        // A loop count of -1 never ends by itself, so the handle is kept for OnDestroy to kill.
        lightTween_ = eng::Tween::Scale(*light, kLightScale, kLightSeconds).SetLoops(-1, eng::LoopType::Yoyo);
    }
}

void RankPanel::OnDestroy() {
    lightTween_.Kill();
    scrollTween_.Kill();
    Qel::UIBase::OnDestroy();
}

void RankPanel::Init() {
    Qel::UIBase::Init();
    // Read before the first scroll moves the column, because OnOpen returns the column to this
    // height.
    if (eng::Transform* list = ListTrans.Get()) originY = list->localPosition().y;
    rankListData = RankListData::Load();
    eng::Ref<RankPanel> self = ref<RankPanel>();
    Qel::AudioExtend::AddButtonEvent(getBtn.Get(), [self] {
        if (RankPanel* panel = self.Get()) Qel::UIManager::Instance().CloseCanvas(panel);
    });
    SetSlefInit();
    SetLangue();
}

// Both indices are drawn together when either is still -1, but only if both lists have entries;
// otherwise they stay as they are and a later call can draw them.
void RankPanel::SetSlefInit() {
    const int names = static_cast<int>(rankListData ? rankListData->nameList.size() : 0);
    const int pictures = static_cast<int>(rankListData ? rankListData->picList.size() : 0);
    // Drawn once; the name index is kept although the entry shows the player's own name.
    if ((selfNameIndex() == -1 || selfPicIndex() == -1) && names > 0 && pictures > 0) {
        SetSelfNameIndex(eng::Random::Range(0, names));
        SetSelfPicIndex(eng::Random::Range(0, pictures));
    }
    if (eng::Transform* entry = selfItem.Get()) {
        Qel::LanguageManager* language = Qel::LanguageManager::Instance();
        const std::string name = language ? language->GetText(kSelfNameCode) : std::string();
        const int pic = selfPicIndex();
        std::shared_ptr<eng::Sprite> picture;
        // A stored index beyond a shorter pool (the asset changed) shows no picture rather than another's.
        if (pic >= 0 && pic < pictures) picture = rankListData->picList[static_cast<size_t>(pic)];
        // The address of picture is passed even when it holds null, so the image is overwritten
        // with no sprite instead of keeping the template's.
        ShowEntry(*entry, &picture, &name, selfRank(), TotalRankScore());
    }
}

void RankPanel::SetLangue() {
    Qel::LanguageManager* language = Qel::LanguageManager::Instance();
    if (!language) return;
    if (eng::Text* text = Title.Get()) text->text = language->GetText(kTitleCode);
    if (eng::Text* text = Player.Get()) text->text = language->GetText(kPlayerCode);
    if (eng::Text* text = Score.Get()) text->text = language->GetText(kScoreCode);
    if (eng::Transform* entry = selfItem.Get()) {
        const std::string name = language->GetText(kSelfNameCode);
        ShowEntry(*entry, nullptr, &name, selfRank(), TotalRankScore());
    }
}

void RankPanel::OnOpen() {
    const int best = ValueData::MaxScore();
    const int d = best - TotalRankScore();
    // Reopening without a new best leaves the rank alone. With rank 99999 and a best that rose
    // from 0 to 250, RankDrop gives 1 to 24, so the new rank lies between 99975 and 99998.
    if (d != 0) {
        SetSelfRank(selfRank() - RankDrop(d));
        // Storing the best makes d 0 at the next open, so one rise counts once. The entries below
        // read both stored values back, so they come after this.
        SetTotalRankScore(best);
    }
    UpdateSelfItem();
    InitItemList();
    if (eng::Transform* list = ListTrans.Get()) {
        const eng::Vec3 at = list->localPosition();
        list->SetLocalPosition({at.x, originY, 0});
        // An earlier scroll that is still running would compete with the new one for the same y.
        scrollTween_.Kill();
        scrollTween_ = eng::Tween::LocalMoveY(*list, kScrollY, kScrollSeconds);
    }
}

void RankPanel::UpdateSelfItem() {
    if (eng::Transform* entry = selfItem.Get()) ShowEntry(*entry, nullptr, nullptr, selfRank(), TotalRankScore());
}

void RankPanel::InitItemList() {
    const int T = TotalRankScore();
    const int R = selfRank();
    for (size_t k = 0; k < itemList.size(); ++k) {
        eng::Transform* entry = itemList[k].Get();
        if (!entry) continue;
        const int index = static_cast<int>(k);
        // The two ranges do not overlap, which keeps entry 0 at least 10 points above entry 1 (10
        // * 4 against 10 * 3).
        const int c = index == 0 ? eng::Random::Range(4, 6) : index == 1 ? eng::Random::Range(2, 4) : 0;
        std::shared_ptr<eng::Sprite> picture = rankListData ? rankListData->RandomPic() : nullptr;
        const std::string name = rankListData ? rankListData->RandomName() : std::string();
        // For R 500 the ranks run 498, 499, 501, 502 and so on, leaving 500 to the player's own
        // entry.
        ShowEntry(*entry, &picture, &name, EntryRank(R, index), EntryScore(T, index, c));
    }
}

// A null picture or name pointer keeps what the entry already shows, while a pointer to a null
// sprite or an empty string overwrites it. Rank and score are written on every call.
void RankPanel::ShowEntry(eng::Transform& entry, const std::shared_ptr<eng::Sprite>* picture, const std::string* name,
                          int rank, int score) {
    auto label = [&entry](const char* child) -> eng::Text* {
        eng::Transform* t = entry.Find(child);
        return t ? t->gameObject()->GetComponent<eng::Text>() : nullptr;
    };
    if (picture) {
        if (eng::Transform* t = entry.Find("Picture")) {
            if (eng::Image* image = t->gameObject()->GetComponent<eng::Image>()) image->SetSprite(*picture);
        }
    }
    if (name) {
        if (eng::Text* text = label("NameText")) text->text = *name;
    }
    if (eng::Text* text = label("RankText")) text->text = std::to_string(rank);
    if (eng::Text* text = label("ScoreText")) text->text = std::to_string(score);
}

}  // namespace GameMain::Runtime
