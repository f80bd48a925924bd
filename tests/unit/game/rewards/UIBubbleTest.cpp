/*
 * Checks the bubbles that ride on board items and pay gold: how a reward row is drawn, how a
 * bubble follows its item, and how it goes back to the pool. GetBubble moves a bubble from
 * ItemsPool to ItemsOut; Recycle or a level notification moves it back. Only Recycle starts a coin
 * flight, and the gold arrives when that flight lands, by which time the bubble may already be out
 * again. The last test renders bubbles over the demo scene.
 */
#include "game/rewards/UIBubble.h"

#include <gtest/gtest.h>

#include "game/board/InitialObjectItem.h"
#include "hub/EventManager.h"
#include "game/rewards/BubbleItem.h"
#include "game/rewards/IconFlyPanel.h"
#include "game/rewards/RewardsModule.h"
#include "game/screens/ScreensModule.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/DemoScene.h"
#include "platform/ui/Image.h"
#include "tests/unit/game/screens/MetaPanelFixture.h"
#include "tests/unit/PictureReference.h"

namespace GameMain::Runtime::Testing {
namespace {

BubbleNumTable Row(RewardType type, float num, int weight) {
    BubbleNumTable row;
    row.mType = type;
    row.num = num;
    row.weight = weight;
    return row;
}

TEST(UIBubbleDraw, GoldRowsOfWeightsOneAndThreeSplitTheDrawOneToThree) {
    // The rows of other types carry large weights, 50 and 7, so counting them by mistake would
    // show at once: the gold rows alone add up to 1 + 3 = 4.
    const std::vector<BubbleNumTable> table = {Row(RewardType::propTime, 1, 50), Row(RewardType::gold, 10, 1),
                                               Row(RewardType::propExplode, 1, 7), Row(RewardType::gold, 30, 3)};
    ASSERT_EQ(UIBubble::GoldWeight(table), 4) << "only gold rows count";
    for (auto [r, num] : {std::pair{0, 10.0f}, {1, 10.0f}, {2, 30.0f}, {3, 30.0f}}) {
        const BubbleNumTable row = UIBubble::PickGoldRow(table, r);
        EXPECT_EQ(row.mType, RewardType::gold) << "r " << r;
        EXPECT_FLOAT_EQ(row.num, num) << "r " << r;
    }
    // A table without gold rows gives an empty row with no amount and no picture, so a caller can
    // tell it from a real reward by its type.
    const BubbleNumTable none = UIBubble::PickGoldRow({Row(RewardType::propTime, 1, 5)}, 0);
    EXPECT_EQ(none.mType, RewardType::empty);
    EXPECT_FLOAT_EQ(none.num, 0);
    EXPECT_TRUE(none.RewardSp.empty());
}

// The bubble panel open as at start-up, a main camera looking at the origin, and board items.
class UIBubbleTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!MetaPanelFixture::PicturesBuilt()) GTEST_SKIP() << "the pictures are not generated (build heap_pictures)";
        RegisterScreenComponents();
        RegisterRewardComponents();
        // Items live in the main camera's world and bubbles in the UI camera's, so a main camera
        // must exist before a bubble can be placed. It stands at z -10, looking at items near the
        // origin.
        eng::SceneObject* cameraObject = eng::SceneObject::Create("Main Camera");
        eng::Camera* camera = cameraObject->AddComponent<eng::Camera>();
        camera->SetMainCamera(true);
        cameraObject->transform().SetPosition({0, 0, -10});
        panel = Qel::UIManager::Instance().OpenCanvas<UIBubble>();
        ASSERT_NE(panel, nullptr) << Qel::UIManager::Instance().LastError();
        game.Step(0.6f);
    }
    InitialObjectItem* Item(eng::Vec3 at) {
        eng::SceneObject* object = eng::SceneObject::Create("Item");
        object->transform().SetPosition(at);
        return object->AddComponent<InitialObjectItem>();
    }
    // Where a bubble on `item` belongs.
    static eng::Vec3 Expected(const InitialObjectItem& item, const BubbleItem& bubble) {
        // The item's position is carried over from the main camera's view to the UI camera's; the
        // bubble's own offset is then added equally to x and y.
        const eng::Vec3 p = Qel::UIManager::Instance().MainCameraToUICameraPos(item.transform().position());
        return {p.x + bubble.Offset(), p.y + bubble.Offset(), p.z};
    }
    static void ExpectAt(const BubbleItem& bubble, eng::Vec3 at) {
        // Depth is left out, since only the place on screen matters here.
        const eng::Vec3 p = bubble.transform().position();
        EXPECT_NEAR(p.x, at.x, 1e-3f);
        EXPECT_NEAR(p.y, at.y, 1e-3f);
    }
    static int FlyingCoins() {
        int n = 0;
        // Sums the coins still held by every flight panel in the scene, so 0 means that no flight
        // is left in the air.
        for (const IconFlyPanel* fly : eng::Scene::FindObjectsOfType<IconFlyPanel>()) n += static_cast<int>(fly->q_go.size());
        return n;
    }

    MetaPanelFixture game;
    UIBubble* panel = nullptr;
};

TEST_F(UIBubbleTest, OnlyGoldIsEverDrawnAndItShowsTheCoinPicture) {
    ASSERT_FALSE(panel->Tables.empty());
    // The draw is random, so a hundred draws are taken to give a row of another type a fair chance
    // to turn up.
    for (int i = 0; i < 100; ++i) {
        const BubbleNumTable row = panel->GetRewardtable();
        ASSERT_EQ(row.mType, RewardType::gold);
        EXPECT_EQ(row.RewardSp, "UI/Icons/coin");
    }
    EXPECT_FALSE(panel->bubbleTemplate->gameObject()->activeSelf());
}

TEST_F(UIBubbleTest, ABubbleRidesOnItsItemAndStaysWhereItWasOnceTheItemIsGone) {
    InitialObjectItem* item = Item({1, 0.5f, 0});
    BubbleItem* bubble = panel->GetBubble(item);
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(bubble->gameObject()->activeSelf());
    EXPECT_FALSE(bubble->recycle);
    EXPECT_EQ(panel->ItemsOut.size(), 1u);
    ExpectAt(*bubble, Expected(*item, *bubble));
    EXPECT_NE(bubble->image->spriteAsset(), nullptr);

    // The item moves in depth as well as sideways, so the bubble has to be projected afresh and
    // cannot just be shifted by the same amount. One frame must be enough.
    item->transform().SetPosition({-2, -1, 3});
    game.Frame();
    ExpectAt(*bubble, Expected(*item, *bubble));

    // Taken before the item is destroyed, because afterwards there is no item left to work out the
    // expected place from.
    const eng::Vec3 last = bubble->transform().position();
    eng::SceneObject::Destroy(item->gameObject());
    game.Step(0.2f);
    ExpectAt(*bubble, last);
    EXPECT_TRUE(bubble->gameObject()->activeSelf()) << "still out until recycled";
}

TEST_F(UIBubbleTest, ALevelStartOrLeavingTheLevelReturnsEveryBubbleUnpaidAndThePoolIsReused) {
    EventManager* hub = EventManager::Instance();
    std::vector<BubbleItem*> first;
    // Both notifications have to do the same job, so one round runs for each on the same panel.
    for (auto* notification : {&hub->StartGame, &hub->ExitGame}) {
        std::vector<BubbleItem*> out;
        for (int i = 0; i < 3; ++i) out.push_back(panel->GetBubble(Item({static_cast<float>(i), 0, 0})));
        // Filled in the first round only. The second round then compares pointers in order, so the
        // pool must hand back the same three bubbles in the same sequence.
        if (first.empty()) first = out;
        EXPECT_EQ(out, first) << "the second round reuses the pool";
        // Counted while the bubbles are out. An equal count afterwards shows that they were hidden
        // and not destroyed, and that no coins were left under the same parent.
        const int children = panel->UIBG->childCount();

        notification->Raise();
        // Two seconds are longer than a coin flight takes, so a payment started by mistake would
        // have arrived by now.
        game.Step(2.0f);
        EXPECT_TRUE(panel->ItemsOut.empty());
        EXPECT_EQ(panel->ItemsPool.size(), 3u);
        for (BubbleItem* bubble : out) {
            EXPECT_TRUE(bubble->recycle);
            EXPECT_FALSE(bubble->gameObject()->activeSelf());
            // The link to the item is dropped too; otherwise a pooled bubble would still point at
            // an item of the level just left.
            EXPECT_EQ(bubble->mInitialItem.Get(), nullptr);
        }
        EXPECT_FLOAT_EQ(ValueData::gold(), 0);
        EXPECT_EQ(FlyingCoins(), 0);
        EXPECT_EQ(panel->UIBG->childCount(), children);
    }
}

TEST_F(UIBubbleTest, ARecycledBubblePaysOnceAfterItsFiveCoinFlight) {
    ValueData::SetGold(100);
    BubbleItem* bubble = panel->GetBubble(Item({0, 0, 0}));
    // Copied now because the same bubble is handed out again further down and may then carry a
    // newly drawn row.
    const float amount = bubble->numTable.num;
    ASSERT_GT(amount, 0);

    panel->Recycle(bubble);
    EXPECT_TRUE(bubble->recycle);
    EXPECT_FALSE(bubble->gameObject()->activeSelf());
    EXPECT_EQ(panel->ItemsPool.size(), 1u);
    // After 0.4 s all the coins are in the air and after 0.5 s still none has paid. The payment
    // falls within the 1.0 s stepped after the reuse.
    game.Step(0.4f);
    EXPECT_EQ(FlyingCoins(), BubbleItem::kFlyCoins);
    game.Step(0.1f);
    EXPECT_FLOAT_EQ(ValueData::gold(), 100) << "nothing before the coins land";

    // A second recycle of the same bubble is refused: no second pay, no second pool entry.
    eng::Log::Capture log;
    panel->Recycle(bubble);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "UIBubble"));
    EXPECT_EQ(panel->ItemsPool.size(), 1u);

    // The bubble is reused before its coins land; the flight still pays its own amount.
    BubbleItem* reused = panel->GetBubble(Item({1, 1, 0}));
    EXPECT_EQ(reused, bubble);
    game.Step(1.0f);
    EXPECT_FLOAT_EQ(ValueData::gold(), 100 + amount);
    EXPECT_EQ(FlyingCoins(), 0);
    // Two more seconds give a late second payment time to show up; the total must stay at 100 plus
    // one amount.
    game.Step(2.0f);
    EXPECT_FLOAT_EQ(ValueData::gold(), 100 + amount);
}

TEST_F(UIBubbleTest, BubblesRecycledTogetherEachPayTheirOwnAmount) {
    std::vector<BubbleItem*> out;
    float total = 0;
    for (int i = 0; i < 3; ++i) {
        out.push_back(panel->GetBubble(Item({static_cast<float>(i), 0, 0})));
        total += out.back()->numTable.num;
    }
    // Two bubbles go in the same frame and the third one frame later, so three flights overlap. If
    // they shared one amount or one end action, the sum would differ from the total collected
    // above.
    panel->Recycle(out[0]);
    panel->Recycle(out[1]);
    game.Frame();
    panel->Recycle(out[2]);
    game.Step(2.0f);
    EXPECT_FLOAT_EQ(ValueData::gold(), total);
    EXPECT_EQ(FlyingCoins(), 0);
}

TEST(UIBubblePicture, BubblesOnTheDemoSceneRenderToPng) {
    if (!MetaPanelFixture::PicturesBuilt()) GTEST_SKIP() << "the pictures are not generated (build heap_pictures)";
    // The two sizes and the flag ask for a fixture that really draws, so this test makes its own
    // instead of using the class above, whose fixture is built with the defaults.
    MetaPanelFixture game(true, 540, 960);
    if (!game.pixels) GTEST_SKIP() << "no GL ES context";
    eng::BuildRenderDemo(*game.world);
    auto* panel = Qel::UIManager::Instance().OpenCanvas<UIBubble>();
    ASSERT_NE(panel, nullptr);
    game.Step(0.6f);
    // The three items stand at different heights, and the last one is also further back.
    for (eng::Vec3 at : {eng::Vec3{-1.5f, 0.5f, 0}, eng::Vec3{0.5f, 0.2f, 0}, eng::Vec3{1.5f, 1.2f, 1}}) {
        eng::SceneObject* object = eng::SceneObject::Create("Item");
        object->transform().SetPosition(at);
        panel->GetBubble(object->AddComponent<InitialObjectItem>());
    }
    game.Step(0.2f);
    EXPECT_TRUE(heap_test::MatchesReferencePicture(game.Picture("heap_bubbles"), "bubbles"));
}

}  // namespace
}  // namespace GameMain::Runtime::Testing
