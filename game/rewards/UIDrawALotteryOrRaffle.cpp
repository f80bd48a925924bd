/*
 * Runs the prize wheel: each opening shuffles the configured rewards over the slots, draws one by
 * weight and turns the disc to it. The winner is known before the disc moves; the turn just shows
 * it, and its completion triggers the payout. The paying panel's close callback then asks for the
 * wheel to close, and CloseAnim answers with another spin while playCount is above 0. The order of
 * rewardList links slots, draw and angle, so it must stay fixed between LayOut and the end of a
 * spin.
 */
#include "game/rewards/UIDrawALotteryOrRaffle.h"

#include <utility>

#include "framework/AudioManager.h"
#include "framework/MonoExtension.h"
#include "framework/UIManager.h"
#include "game/rewards/GetGoldPanel.h"
#include "game/rewards/NumberText_internal.h"
#include "game/road/LevelRoad.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Random.h"
#include "platform/log/Log.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace GameMain::Runtime {

HEAP_COMPONENT(UIDrawALotteryOrRaffle);

void UIDrawALotteryOrRaffle::Reflect(eng::Reflector& r) {
    Qel::UIBase::Reflect(r);
    r.Ref("rewardListTrans", &UIDrawALotteryOrRaffle::rewardListTrans);
    r.Ref("playCountText", &UIDrawALotteryOrRaffle::playCountText);
    r.Field("Sprite_Gold", &UIDrawALotteryOrRaffle::Sprite_Gold);
    r.Field("Sprite_PropTime", &UIDrawALotteryOrRaffle::Sprite_PropTime);
    r.Field("Sprite_PropRepeal", &UIDrawALotteryOrRaffle::Sprite_PropRepeal);
    r.Field("Sprite_PropExplode", &UIDrawALotteryOrRaffle::Sprite_PropExplode);
    r.Ref("rotateBg", &UIDrawALotteryOrRaffle::rotateBg);
}

// The disc must not go on turning, and reach its payout, on a disabled wheel.
void UIDrawALotteryOrRaffle::OnDisable() { spin_.Kill(); }

void UIDrawALotteryOrRaffle::OnDestroy() {
    spin_.Kill();
    Qel::UIBase::OnDestroy();
}

void UIDrawALotteryOrRaffle::Init() {
    Qel::UIBase::Init();
    assetDataDailConfig = AssetDataDailConfig::Load();
    LevelRoad::AddGamePauseUI(this);
}

void UIDrawALotteryOrRaffle::OnOpen(const Qel::UIArgs& obj) {
    Qel::UIBase::OnOpen(obj);
    // The opener passes the number of spins as the first argument; a missing argument or one that
    // is not an int counts as 0.
    const int* spins = obj.empty() ? nullptr : obj[0].As<int>();
    playTotalCount = playCount = spins ? *spins : 0;
    ShowCount();
    rewardList = assetDataDailConfig ? assetDataDailConfig->GetList() : std::vector<AssetDataDailConfigData>{};
    // LayOut and the disc pair slot i with row i, so the counts must match. A missing config gives
    // an empty list and ends here too, unless there are no slots either.
    if (rewardListTrans.size() != rewardList.size()) {
        eng::Log::Error("配置错误");
        CloseWithoutReward();
        return;
    }
    const int n = static_cast<int>(rewardList.size());
    // Swaps each row with a random one. Whole rows move, so a reward keeps its weight and value
    // and just changes its slot; this has to precede both LayOut and the draw.
    for (int i = 0; i < n; ++i) std::swap(rewardList[static_cast<size_t>(i)], rewardList[static_cast<size_t>(eng::Random::Range(0, n))]);
    LayOut();
    RotateDial();
}

void UIDrawALotteryOrRaffle::ShowCount() {
    if (eng::Text* text = playCountText.Get()) text->text = std::to_string(playCount) + "/" + std::to_string(playTotalCount);
}

std::shared_ptr<eng::Sprite> UIDrawALotteryOrRaffle::SpriteOf(RewardType kind) const {
    switch (kind) {
        case RewardType::gold: return Sprite_Gold.asset;
        case RewardType::propTime: return Sprite_PropTime.asset;
        case RewardType::propRepeal: return Sprite_PropRepeal.asset;
        case RewardType::propExplode: return Sprite_PropExplode.asset;
        // Kinds without a picture give null, and LayOut then leaves the slot's image as it was.
        default: return nullptr;
    }
}

void UIDrawALotteryOrRaffle::LayOut() {
    for (size_t i = 0; i < rewardListTrans.size(); ++i) {
        // Indexing rewardList with the slot's number relies on the size check in OnOpen.
        eng::Transform* slot = rewardListTrans[i].Get();
        if (!slot) continue;
        const AssetDataDailConfigData& reward = rewardList[i];
        if (eng::Transform* icon = slot->Find("Icon")) {
            eng::Image* image = icon->gameObject()->GetComponent<eng::Image>();
            if (std::shared_ptr<eng::Sprite> sprite = SpriteOf(reward.rewardType); image && sprite) image->SetSprite(sprite);
        }
        if (eng::Transform* label = slot->Find("Text")) {
            if (eng::Text* text = label->gameObject()->GetComponent<eng::Text>()) text->text = "\u00D7" + ShortNumber(reward.value);
        }
    }
}

// Uses up one spin, draws the reward and starts the turn. It is called by OnOpen for the first
// spin and by CloseAnim for the rest.
void UIDrawALotteryOrRaffle::RotateDial() {
    Qel::AudioManager::Instance()->PlaySoundNormal("转盘");
    // Counted down at the start of the turn, so the text shows what is left: with 2 spins it reads
    // 1/2 during the first and 0/2 during the second.
    --playCount;
    ShowCount();
    drawnIndex = AssetDataDailConfig::GetRewardIndex(rewardList);
    // A copy, which the completion callback also keeps by value, so the payout does not depend on
    // rewardList staying unchanged. A draw of -1 gives a default row instead of an index out of
    // range.
    const AssetDataDailConfigData reward =
        drawnIndex < 0 ? AssetDataDailConfigData{} : rewardList[static_cast<size_t>(drawnIndex)];
    spin_.Kill();
    eng::Transform* disc = rotateBg.Get();
    if (!disc) {
        // Without a disc there is no completion to wait for, so the reward is paid immediately.
        PayOut(reward);
        return;
    }
    eng::Ref<UIDrawALotteryOrRaffle> self = ref<UIDrawALotteryOrRaffle>();
    spin_ = eng::Tween::LocalRotate(*disc, eng::Vec3{0, 0, DialAngle(drawnIndex)}, kSpinSeconds, eng::RotateMode::FastBeyond360)
                .SetEase(eng::Ease::OutQuint)
                .OnComplete([self, reward] {
                    if (UIDrawALotteryOrRaffle* wheel = self.Get()) wheel->PayOut(reward);
                });
}

// Opens the panel that hands over the reward and ties the wheel's closing to it. Gold goes to
// GetGoldPanel with the amount; the three props go to LevelRoad::OfferProp, and without a
// LevelRoad `next` stays null and the wheel closes directly.
void UIDrawALotteryOrRaffle::PayOut(const AssetDataDailConfigData& reward) {
    eng::Ref<UIDrawALotteryOrRaffle> self = ref<UIDrawALotteryOrRaffle>();
    auto closeWheel = [self] {
        if (UIDrawALotteryOrRaffle* wheel = self.Get()) Qel::UIManager::Instance().CloseCanvas(wheel);
    };
    Qel::UIBase* next = nullptr;
    switch (reward.rewardType) {
        case RewardType::gold:
            next = Qel::UIManager::Instance().OpenCanvas<GetGoldPanel>({reward.value});
            break;
        case RewardType::propTime:
        case RewardType::propRepeal:
        case RewardType::propExplode:
            if (LevelRoad* road = LevelRoad::Instance()) next = road->OfferProp(reward.rewardType);
            break;
        default:
            // Nothing to pay: the wheel closes rather than hold the player on a still wheel.
            CloseWithoutReward();
            return;
    }
    if (next) next->SetOnCloseCallback(closeWheel);
    else closeWheel();  // the paying panel could not open: the wheel must not hold the player
}

void UIDrawALotteryOrRaffle::CloseWithoutReward() {
    // Spins that are left would make CloseAnim turn the disc again instead of closing.
    playCount = 0;
    ShowCount();
    // On a later frame, so the opener has set its close callback.
    eng::Ref<UIDrawALotteryOrRaffle> self = ref<UIDrawALotteryOrRaffle>();
    Qel::MonoExtension::Instance()->Delay(0, [self] {
        UIDrawALotteryOrRaffle* wheel = self.Get();
        // The wheel may have been closed or destroyed before the delayed call runs.
        if (wheel && wheel->isOpen) Qel::UIManager::Instance().CloseCanvas(wheel);
    });
}

// Turns a close into the next spin while any are left. `callback` is then dropped, because the
// wheel stays open; it is passed on with the close that follows the last spin.
void UIDrawALotteryOrRaffle::CloseAnim(std::function<void()> callback) {
    if (playCount > 0) {
        RotateDial();
        return;
    }
    Qel::UIBase::CloseAnim(std::move(callback));
}

}  // namespace GameMain::Runtime
