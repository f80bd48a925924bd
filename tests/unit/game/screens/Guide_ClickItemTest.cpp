// The first-level tutorial on a board and tray: the pointer on each item in turn, the finger's
// pass and the light's pulse, the tap through the hole, and the end of the tutorial.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/UIManager.h"
#include "game/data/QelData.h"
#include "game/data/ValueData.h"
#include "game/flow/GameModule.h"
#include "game/screens/Guide_ClickItem.h"
#include "game/screens/HollowOutMask.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/systems/StandardSystems.h"
#include "platform/ui/Button.h"
#include "tests/unit/game/level/LevelFixture.h"

namespace GameMain::Runtime::Testing {
namespace {

float Distance(eng::Vec3 a, eng::Vec3 b) { return std::sqrt(glm::dot(a - b, a - b)); }
// The finger keeps its depth until its first arrival: compare what the player sees.
float OnScreen(eng::Vec3 a, eng::Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

class GuideTest : public LevelFixture {
protected:
    // The systems the game runs with, but the renderer.
    unsigned Systems() const override {
        return eng::kInputSystem | eng::kPhysicsSystem | eng::kTweenSystem | eng::kUiEventSystem | eng::kAudioSystem;
    }
    void SetUp() override {
        eng::Screen::SetSize(1080, 1920);
        LevelFixture::SetUp();
        const std::filesystem::path built =
            std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "resources";
        if (!std::filesystem::exists(built / "UI/Icons/finger.png")) GTEST_SKIP() << "the pictures are not built";
        RegisterGameComponents();
        eng::SceneObject* eye = eng::SceneObject::Create("Main Camera");
        eye->transform().SetPosition({0.0f, 5.0f, -12.0f});
        auto* camera = eye->AddComponent<eng::Camera>();
        camera->SetMainCamera(true);
    }
    void TearDown() override {
        eng::Input::Reset();
        LevelFixture::TearDown();
    }

    // A fresh player's tutorial level: items of three kinds side by side, the guide handed the board.
    void Open(int perKind = 3) {
        const char* kinds[] = {"fruitsA", "ballB", "foodC"};
        for (int n = 0; n < perKind; ++n)
            for (int k = 0; k < 3; ++k) {
                InitialObjectItem* item = Item(kinds[k]);
                item->transform().SetPosition({-2.0f + 0.5f * static_cast<float>(items.size()), 5.0f, 0.0f});
                items.push_back(item);
            }
        ASSERT_TRUE(Qel::QelData::CheckGuideComplete(1));
        ValueData::SetCurrentSelectedLevel(0);
        guide = dynamic_cast<Guide_ClickItem*>(Qel::UIManager::Instance().OpenCanvas("Guide_ClickItem"));
        ASSERT_NE(guide, nullptr) << Qel::UIManager::Instance().LastError();
        guide->SetAllItesm(board);
        Step(Guide_ClickItem::kRevealSeconds + 2 * kFrame);
    }
    eng::Vec3 UiPoint(InitialObjectItem* item) {
        return Qel::UIManager::Instance().MainCameraToUICameraPos(item->transform().position());
    }
    eng::Vec3 TargetAt() const { return guide->Tran_Target->position(); }
    eng::Vec3 FingerAt() const { return guide->finger->position(); }
    bool LightShown() const { return guide->Light->activeSelf(); }
    // A touch down and up on a UI world point, as a player's tap.
    void Tap(eng::Vec3 uiPoint) {
        const eng::Vec3 screen = Qel::UIManager::Instance().UICamera()->WorldToScreenPoint(uiPoint);
        eng::Input::InjectPointer({screen.x, screen.y}, true);
        Step(2 * kFrame);
        eng::Input::InjectPointer({screen.x, screen.y}, false);
        Step(2 * kFrame);
    }

    std::vector<InitialObjectItem*> items;
    Guide_ClickItem* guide = nullptr;
};

// The whole tutorial by taps through the hole: each tap sends the pointed item to the tray, the
// pointer moves on to the next item still on the board, and the last tap ends the tutorial.
TEST_F(GuideTest, PointsAtEachItemInTurnAndEndsTheTutorial) {
    Open();
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE("pick " + std::to_string(i));
        InitialObjectItem* pointed = board->ResidueItem.front().Get();
        ASSERT_EQ(guide->CurrentItem(), pointed);
        EXPECT_LT(Distance(TargetAt(), UiPoint(pointed)), 0.01f) << "the target marker sits on the item";
        HollowOutMask* mask = guide->mask.Get();
        ASSERT_TRUE(mask->HasHole());
        const eng::Vec3 hole = (mask->targetMin() + mask->targetMax()) * 0.5f;
        const eng::Vec3 onMask = mask->transform().InverseTransformPoint(TargetAt());
        EXPECT_NEAR(hole.x, onMask.x, 0.5f);
        EXPECT_NEAR(hole.y, onMask.y, 0.5f);
        EXPECT_TRUE(Qel::QelData::CheckGuideComplete(1)) << "pending until the last pick";

        Tap(TargetAt());
        EXPECT_EQ(std::count_if(board->ResidueItem.begin(), board->ResidueItem.end(),
                                [pointed](const auto& r) { return r.Get() == pointed; }),
                  0)
            << "the pointed item left the board";
        if (i + 1 < items.size()) {
            EXPECT_TRUE(guide->isOpen);
            Step(0.6f);  // a completed triple merges meanwhile
        }
    }
    EXPECT_EQ(guide->CurrentItem(), nullptr);
    EXPECT_FALSE(Qel::QelData::CheckGuideComplete(1)) << "tutorial 1 is done";
    EXPECT_EQ(Qel::QelData::NewHandStr(), "[]");
    EXPECT_EQ(ValueData::CurrentSelectedLevel(), 0);
    Step(guide->CloseAminSpeed + 0.1f);
    EXPECT_FALSE(guide->isOpen) << "the guide closed";
    EXPECT_FALSE(guide->gameObject()->activeSelf());
}

// One pass: the finger starts one unit right of and below the target, reaches it in a second,
// rests there while the light pulses for 0.6 s, and starts over.
TEST_F(GuideTest, FingerSlidesInAndRestsOnTheItemWhileTheLightPulses) {
    Open(1);
    const eng::Vec3 target = TargetAt();
    EXPECT_NEAR(guide->InitFingPos.x, target.x + 1.0f, 1e-4f);
    EXPECT_NEAR(guide->InitFingPos.y, target.y - 1.0f, 1e-4f);
    EXPECT_FALSE(LightShown());
    Step(0.5f);
    const float halfway = OnScreen(FingerAt(), target);
    EXPECT_GT(halfway, 0.05f);
    EXPECT_LT(halfway, OnScreen(guide->InitFingPos, target));
    EXPECT_FALSE(LightShown());
    Step(0.55f);  // just past the arrival
    EXPECT_TRUE(LightShown());
    EXPECT_LT(Distance(guide->Light->transform().position(), target), 1e-3f);
    EXPECT_GT(guide->Light->transform().localScale().x, 1.0f) << "pulsing";
    EXPECT_LT(OnScreen(FingerAt(), target), 1e-3f) << "the fingertip is on the item";
    Step(0.6f);
    EXPECT_FALSE(LightShown()) << "the pulse ended";
    EXPECT_GT(OnScreen(FingerAt(), target), 0.5f) << "the finger started over";
    Step(1.0f);
    EXPECT_TRUE(LightShown()) << "the next arrival";
}

// The screen the player came from fades out under the guide: no hole, no finger at first.
TEST_F(GuideTest, OpensDarkAndCutsTheHoleOnlyOnceTheLevelIsUp) {
    const char* kinds[] = {"fruitsA", "ballB", "foodC"};
    for (const char* kind : kinds) items.push_back(Item(kind));
    ValueData::SetCurrentSelectedLevel(0);
    guide = dynamic_cast<Guide_ClickItem*>(Qel::UIManager::Instance().OpenCanvas("Guide_ClickItem"));
    ASSERT_NE(guide, nullptr);
    guide->SetAllItesm(board);
    Step(2 * kFrame);
    EXPECT_FALSE(guide->mask->HasHole());
    EXPECT_FALSE(guide->finger->gameObject()->activeSelf());
    Step(Guide_ClickItem::kRevealSeconds);
    EXPECT_TRUE(guide->mask->HasHole());
    EXPECT_TRUE(guide->finger->gameObject()->activeSelf());
}

// An item that still moves drags the hole, the light and the finger with it; a move within the
// threshold leaves the running pass alone.
TEST_F(GuideTest, FollowsTheItemWhileItMoves) {
    Open(1);
    InitialObjectItem* item = guide->CurrentItem();
    Step(0.5f);
    const eng::Vec3 midway = FingerAt();
    const eng::Vec3 before = TargetAt();
    const eng::Vec3 holeBefore = guide->mask->targetMin();

    item->transform().SetPosition(item->transform().position() + eng::Vec3{0.0f, 0.01f, 0.0f});
    Step(kFrame);
    EXPECT_LT(Distance(TargetAt(), before), 1e-4f) << "a small move keeps the pass";
    EXPECT_GT(OnScreen(FingerAt(), guide->InitFingPos), OnScreen(midway, guide->InitFingPos) - 1e-3f);

    item->transform().SetPosition(item->transform().position() + eng::Vec3{0.0f, -1.5f, 0.0f});
    Step(kFrame);
    EXPECT_LT(Distance(TargetAt(), UiPoint(item)), 0.01f);
    EXPECT_LT(guide->mask->targetMin().y, holeBefore.y) << "the hole went down with the item";
    EXPECT_LT(OnScreen(FingerAt(), guide->InitFingPos), 0.1f) << "the pass started over";
}

// A tap picks the pointed item, even when the tap lands nearer another item; the board itself
// takes no picks during the tutorial.
TEST_F(GuideTest, TapPicksThePointedItemOnly) {
    Open(1);
    InitialObjectItem* pointed = guide->CurrentItem();
    InitialObjectItem* other = items[1];
    other->transform().SetPosition(pointed->transform().position() + eng::Vec3{0.05f, 0.0f, 0.0f});
    Step(kFrame);
    Tap(TargetAt() + eng::Vec3{0.05f, 0.0f, 0.0f});
    ASSERT_EQ(TrayKinds().size(), 1u);
    EXPECT_EQ(tray->Items().front().Get(), pointed);
    EXPECT_EQ(guide->CurrentItem(), board->ResidueItem.front().Get());
}

// The board can be cleared under the guide; a tap then offers what is left instead of nothing,
// and with nothing left it does nothing at all.
TEST_F(GuideTest, TapAfterThePointedItemVanished) {
    Open(1);
    InitialObjectItem* gone = guide->CurrentItem();
    board->ResidueItem.erase(board->ResidueItem.begin());
    gone->Clear();
    Step(kFrame);
    EXPECT_EQ(guide->CurrentItem(), board->ResidueItem.front().Get()) << "the pointer moved to what is left";

    for (auto& r : board->ResidueItem)
        if (InitialObjectItem* item = r.Get()) item->Clear();
    Step(kFrame);
    guide->OnItemClick();
    EXPECT_TRUE(Qel::QelData::CheckGuideComplete(1)) << "nothing was picked, so the tutorial stays pending";
    EXPECT_TRUE(guide->isOpen);
}

}  // namespace
}  // namespace GameMain::Runtime::Testing
