#include "game/rewards/BubbleItem.h"

#include <memory>

#include "framework/UIManager.h"
#include "game/board/InitialObjectItem.h"
#include "game/data/ValueData.h"
#include "game/rewards/PointManager.h"
#include "game/rewards/UIBubble.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace GameMain::Runtime {

HEAP_COMPONENT(BubbleItem);

namespace {

// STAND-IN, to be replaced by the fly panel once it lands:
//     IconFlyPanel* fly = Qel::UIManager::Instance().OpenCanvas<IconFlyPanel>({});
//     fly->StartRoutine(fly->BounceMoneyIenum(fly->gold, count, from, to, landed, flySpeed));
// Until then the same flight is flown here, on `layer`: coins leave one by one 0.01 to 0.05 s
// apart, hop for 0.45 s, dive to `to` in flySpeed s (in-back), and `landed` runs once, when the
// last coin lands. A coin whose layer is destroyed never lands, so nothing is paid then.
void FlyCoins(eng::Transform& layer, eng::Vec3 from, eng::Vec3 to, int count, float flySpeed,
              std::function<void()> landed) {
    static constexpr float kHopSeconds = 0.45f;
    static constexpr float kCoinSize = 96;
    std::shared_ptr<eng::Sprite> coinPicture = eng::Resources::Load<eng::Sprite>("UI/Icons/coin");
    auto inFlight = std::make_shared<int>(count);
    auto done = std::make_shared<std::function<void()>>(std::move(landed));
    const float dive = flySpeed < 0.3f ? flySpeed + 0.2f : flySpeed;
    float launch = 0;
    for (int i = 0; i < count; ++i) {
        launch += eng::Random::Range(0.01f, 0.05f);
        eng::SceneObject* coin = eng::SceneObject::Create("FlyCoin", &layer);
        coin->SetLayer(layer.gameObject()->layer());
        auto* rect = coin->AddComponent<eng::RectTransform>();
        rect->SetSizeDelta({kCoinSize, kCoinSize});
        auto* image = coin->AddComponent<eng::Image>();
        image->raycastTarget = false;
        if (coinPicture) image->SetSprite(coinPicture);
        coin->transform().SetPosition(from);
        coin->transform().SetLocalScale(eng::Vec3{0.0f});
        const eng::Vec3 start = coin->transform().localPosition();
        const float d = static_cast<float>(eng::Random::Range(-150, 150));
        eng::Transform& t = coin->transform();
        eng::Ref<eng::SceneObject> coinRef = coin->ref();
        eng::Tween::Sequence()
            .AppendInterval(launch)
            .AppendCallback([coinRef] {
                if (eng::SceneObject* c = coinRef.Get()) c->transform().SetLocalScale(eng::Vec3{1.0f});
            })
            .Append(eng::Tween::LocalMove(t, start + eng::Vec3{d, 200, 0}, kHopSeconds))
            .Append(eng::Tween::Move(t, {to.x, to.y, from.z}, dive).SetEase(eng::Ease::InBack))
            .AppendCallback([coinRef, inFlight, done] {
                if (eng::SceneObject* c = coinRef.Get()) eng::SceneObject::Destroy(c);
                if (--*inFlight == 0 && *done) (*done)();
            })
            .SetLink(*coin);
    }
}

}  // namespace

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
    eng::Transform* layer = transform().parent();
    auto pay = [amount] { ValueData::SetGold(ValueData::gold() + amount); };
    if (!layer) {
        pay();
        return;
    }
    FlyCoins(*layer, from, to, kFlyCoins, kFlySpeed, pay);
}

void BubbleItem::ChangeSelfPos() {
    InitialObjectItem* item = mInitialItem.Get();
    if (!item) return;
    // The same conversion as GameMain::GetMainCameraToUICameraPos, without needing the controller.
    itemPos = Qel::UIManager::Instance().MainCameraToUICameraPos(item->transform().position());
    targetPos = {itemPos.x + kOffset, itemPos.y + kOffset, itemPos.z};
    transform().SetPosition(targetPos);
}

eng::Routine BubbleItem::Follow() {
    while (!recycle) {
        co_await eng::WaitForEndOfFrame{};
        ChangeSelfPos();
    }
}

}  // namespace GameMain::Runtime
