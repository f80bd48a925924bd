/*
 * Plays the finger on a settled heap: press, hold, slide and release, with the fixture's tray
 * recording what it is offered. A press lifts the item under the pointer, a slide moves the lift
 * to another item or drops it, and a release offers the lifted item to the tray, whose answer
 * decides whether it leaves the board. The tests also list the states in which a press must do
 * nothing. The last one calls PointDown directly to follow the lift's movement frame by frame.
 */
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "platform/render/Highlighter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace board_test {
namespace {

// A settled heap with two items the pointer can reach.
struct PickFixture : BoardFixture {
    // Waits three seconds because screen points are only useful once the items lie still.
    PickFixture() {
        Start(3);
        Seconds(3.0f);
        auto touchable = TouchableItems();
        EXPECT_GE(touchable.size(), 2u);
        // A constructor cannot hold a fatal gtest assertion, so at() does the stopping: it throws
        // if fewer than two items can be reached.
        a = touchable.at(0);
        b = touchable.at(1);
    }
    InitialObjectItem* a = nullptr;
    InitialObjectItem* b = nullptr;
};

TEST(Picking, APressLiftsTheItemUnderTheFingerSlidingSwapsItAndTheReleaseOffersTheLastOne) {
    PickFixture f;
    // Taken before the press, since the item starts to rise once it is lifted.
    const float aHeight = f.a->transform().position().y;
    f.Press(f.ScreenOf(f.a));
    ASSERT_EQ(f.board->CurrentSelected.Get(), f.a);
    EXPECT_TRUE(f.a->selected());
    EXPECT_FLOAT_EQ(f.a->target().y, aHeight + 0.1f);
    EXPECT_TRUE(f.a->highlight()->isOn());
    EXPECT_EQ(f.a->highlight()->color(), InitialObjectItem::OutlineColor());
    EXPECT_FALSE(f.a->body()->useGravity());

    // Held still: no second lift, the target does not follow the new height.
    f.Press(f.ScreenOf(f.a));
    f.Press(f.ScreenOf(f.a));
    EXPECT_FLOAT_EQ(f.a->target().y, aHeight + 0.1f);
    // Holding adds no further entry: three presses on the same item count as one lift.
    EXPECT_EQ(f.board->LastItem.size(), 1u);

    // No release in between: this is the finger sliding from one item to the next.
    f.Press(f.ScreenOf(f.b));
    EXPECT_FALSE(f.a->selected());
    EXPECT_FALSE(f.a->highlight()->isOn());
    EXPECT_TRUE(f.a->body()->useGravity());
    EXPECT_EQ(f.board->CurrentSelected.Get(), f.b);

    f.Release(f.ScreenOf(f.b));
    ASSERT_EQ(f.tray.offered.size(), 1u);
    // The tray is offered the item under the finger at the end, not the one first touched.
    EXPECT_EQ(f.tray.offered[0], f.b);
    EXPECT_FALSE(f.board->CurrentSelected);
    // With nothing lifted the stored height goes back to -1.
    EXPECT_FLOAT_EQ(f.board->HightY, -1.0f);
    const auto residue = f.Residue();
    EXPECT_EQ(std::count(residue.begin(), residue.end(), f.b), 0);
}

TEST(Picking, ARefusedItemDropsBackAndStaysOnTheBoard) {
    PickFixture f;
    // Set before the release, which is when the tray is asked.
    f.tray.accept = false;
    f.Press(f.ScreenOf(f.a));
    f.Release(f.ScreenOf(f.a));
    ASSERT_EQ(f.tray.offered.size(), 1u);
    EXPECT_FALSE(f.a->selected());
    EXPECT_TRUE(f.a->body()->useGravity());
    const auto residue = f.Residue();
    EXPECT_EQ(std::count(residue.begin(), residue.end(), f.a), 1);
}

TEST(Picking, SlidingOffEveryItemDropsTheLiftedOne) {
    PickFixture f;
    f.Press(f.ScreenOf(f.a));
    f.Press({5.0f, 5.0f});  // the screen's bottom corner: floor only
    EXPECT_FALSE(f.a->selected());
    EXPECT_FALSE(f.board->CurrentSelected);
    f.Release({5.0f, 5.0f});
    // The slide already let go of the item, so the release has nothing to offer.
    EXPECT_TRUE(f.tray.offered.empty());
}

TEST(Picking, NothingIsPickedThroughUiWhileNotUnderwayDuringTheTutorialOffLayerEightOrBeyondAHundredUnits) {
    struct Case {
        const char* name;
        void (*arrange)(PickFixture&);
    };
    const Case cases[] = {
        {"a UI element over the board",
         [](PickFixture&) {
             eng::SceneObject* canvasObject = eng::SceneObject::Create("Canvas");
             auto* canvas = canvasObject->AddComponent<eng::Canvas>();
             canvas->renderMode = eng::RenderMode::ScreenSpaceOverlay;
             eng::SceneObject* cover = eng::SceneObject::Create("Cover", &canvasObject->transform());
             auto* rect = cover->AddComponent<eng::RectTransform>();
             // Anchors at 0 and 1 with a size delta of 0 stretch the cover over the whole canvas,
             // so it lies under the pointer wherever the press lands.
             rect->SetAnchorMin({0, 0});
             rect->SetAnchorMax({1, 1});
             rect->SetSizeDelta({0, 0});
             cover->AddComponent<eng::Image>();
         }},
        {"a paused game", [](PickFixture& f) { f.game->ChangeGamePause(); }},
        {"an ended level", [](PickFixture& f) { f.game->ChangeGameOver(); }},
        {"the tutorial pending", [](PickFixture&) { Qel::QelData::SetNewHandStr("[1]"); }},
        {"an item off layer 8", [](PickFixture& f) { f.a->gameObject()->SetLayer(0); }},
        {"a camera more than 100 units away",
         [](PickFixture&) {
             eng::Transform& camera = eng::Camera::main()->transform();
             // Moves back along its own line of sight. The items were already some way in front of
             // the camera, so they are now more than 100 units from it.
             camera.SetPosition(camera.position() - camera.forward() * 100.0f);
         }},
    };
    for (const Case& c : cases) {
        // Each case gets its own fixture, since a paused game, an ended level or a moved camera
        // would spoil the cases after it.
        PickFixture f;
        // The point is worked out while the item can still be picked; arrange then changes the
        // conditions around it.
        const eng::Vec2 at = f.ScreenOf(f.a);
        c.arrange(f);
        // Gives the changed state one frame to take effect before the first press.
        f.Frames(1);
        f.Press(at);
        // A second press at the same point also catches a pick that would come one frame late.
        f.Press(at);
        if (std::string_view(c.name).starts_with("a UI")) {
            // Shows that the pointer really is over the cover; without it the case could pass for
            // some other reason.
            EXPECT_TRUE(eng::EventSystem::IsPointerOverUI());
        }
        EXPECT_FALSE(f.a->selected()) << c.name;
        EXPECT_FALSE(f.board->CurrentSelected) << c.name;
        f.Release(at);
        EXPECT_TRUE(f.tray.offered.empty()) << c.name;
    }
}

TEST(Picking, ALiftedItemSnapsOntoItsTargetWithinTheSnapDistanceAndGlidesWithoutOvershootBeyondIt) {
    BoardFixture f;
    f.Start(1);
    f.Seconds(3.0f);
    InitialObjectItem* item = f.Residue().front();
    const float y = item->transform().position().y;
    item->PointDown(y + 0.1f);
    f.Frames(1);
    // Exact equality holds because a lift of 0.1 is within the snap distance, where the item is
    // set onto its target.
    EXPECT_EQ(item->transform().position(), item->target());

    item->PointDown(y + 1.5f);
    float last = item->transform().position().y;
    int frames = 0;
    // The cap of 120 frames ends the loop if the item never arrives, and the check for fewer than
    // 60 then fails.
    while (item->transform().position() != item->target() && frames < 120) {
        f.Frames(1);
        const float now = item->transform().position().y;
        // Together the two checks allow rising or standing still: never above the target, never
        // back down, with a small margin for rounding.
        EXPECT_LE(now, y + 1.5f + 1e-5f);
        EXPECT_GE(now, last - 1e-5f);
        last = now;
        ++frames;
    }
    EXPECT_LT(frames, 60);
    // The last step was the snap: it came from within the snap distance.
    EXPECT_EQ(item->transform().position(), item->target());
}

}  // namespace
}  // namespace board_test
