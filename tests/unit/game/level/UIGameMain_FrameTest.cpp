/*
 * Drives the tray, the row of up to seven picked items, through its rules on a stepped clock:
 * where a pick lands, when a triple merges, when the level is won or lost, and what the explode
 * prop and undo take out again. Most tests fill the row, pick one more item, step past or just
 * short of a deadline and compare the kinds and positions. The list of kinds changes at the moment
 * of the pick, while the items' positions catch up over the following steps. Because of that, list
 * checks may follow a pick directly, but position checks need a step first.
 */
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "game/screens/ThemeManager.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace GameMain::Runtime::Testing {
namespace {

using Kinds = std::vector<std::string>;

// Compares each axis within a thousandth of a unit. The null check leaves just this helper, so the
// calling test carries on after the failure.
void ExpectAt(const InitialObjectItem* item, eng::Vec3 where) {
    ASSERT_NE(item, nullptr);
    const eng::Vec3 p = item->transform().position();
    EXPECT_NEAR(p.x, where.x, 1e-3f);
    EXPECT_NEAR(p.y, where.y, 1e-3f);
    EXPECT_NEAR(p.z, where.z, 1e-3f);
}

// Counts the tray's merge notifications.
struct MergeCounter {
    // Static because the event takes a plain function, which has no object to count in. The
    // constructor zeroes it, so a count from an earlier test does not carry over.
    static inline int merges = 0;
    static void Count() { ++merges; }
    MergeCounter() {
        merges = 0;
        EventManager::Instance()->ModelMergo.Add(&Count);
    }
    ~MergeCounter() {
        // The listener must come off with the same function that was added, or later tests would
        // still be counted. The hub may already be gone by then, hence the null check.
        if (EventManager* hub = EventManager::Instance()) hub->ModelMergo.Remove(&Count);
    }
};

using Tray = LevelFixture;

// The anchor stands off the canvas plane, where a perspective camera would show it shifted and at
// another size. The slot has to make up for both: its point projects onto the picture's centre
// while keeping the anchor's depth, and its span covers as many pixels there as the picture does
// on the plane.
TEST_F(Tray, AnAnchorInFrontOfACameraDrawnCanvasStaysOnItsSlotOnScreenAndTheItemFitsTheSlot) {
    eng::Screen::SetSize(1080, 1920);
    eng::SceneObject* cameraObject = eng::SceneObject::Create("Cam");
    auto* camera = cameraObject->AddComponent<eng::Camera>();
    eng::SceneObject* canvasObject = eng::SceneObject::Create("Canvas");
    canvasObject->AddComponent<eng::RectTransform>()->SetSizeDelta({1080, 1920});
    auto* canvas = canvasObject->AddComponent<eng::Canvas>();
    canvas->renderMode = eng::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
    canvas->planeDistance = 13;
    // No time is stepped in this test, so the canvas is placed by hand, after its mode, camera and
    // distance are set.
    canvas->UpdatePlacement();
    eng::SceneObject* slotObject = eng::SceneObject::Create("Slot", &canvasObject->transform());
    auto* slotRect = slotObject->AddComponent<eng::RectTransform>();
    slotRect->SetSizeDelta({122, 140});
    slotRect->SetAnchoredPosition({-398, -400});
    eng::SceneObject* plus = eng::SceneObject::Create("Plus", &slotObject->transform());
    plus->AddComponent<eng::RectTransform>()->SetSizeDelta({122, 140});
    plus->AddComponent<eng::Image>();
    eng::SceneObject* anchor = eng::SceneObject::Create("GoPos", &slotObject->transform());
    anchor->AddComponent<eng::RectTransform>();
    anchor->transform().SetLocalPosition({0, 4, -100});
    auto* slot = slotObject->AddComponent<UIGameMain_FrameItem>();

    eng::Vec3 corners[4];
    plus->GetComponent<eng::RectTransform>()->GetWorldCorners(corners);
    const eng::Vec3 centre = camera->WorldToScreenPoint((corners[0] + corners[2]) * 0.5f);
    const eng::Vec3 at = camera->WorldToScreenPoint(slot->GoPos());
    EXPECT_NEAR(at.x, centre.x, 0.5f);
    EXPECT_NEAR(at.y, centre.y, 0.5f);
    EXPECT_NEAR(at.z, camera->WorldToScreenPoint(anchor->transform().position()).z, 1e-3f);
    // The picture's 122 units across, measured on screen at the anchor's depth.
    const float slotPixels = camera->WorldToScreenPoint(corners[3]).x - camera->WorldToScreenPoint(corners[0]).x;
    // Moving along the camera's own right axis leaves the depth unchanged, so the difference in
    // pixels comes from the width alone.
    const eng::Vec3 right = camera->transform().right() * slot->ItemSpan();
    const float itemPixels = camera->WorldToScreenPoint(slot->GoPos() + right).x - at.x;
    EXPECT_NEAR(itemPixels, slotPixels, 0.5f);
}

TEST_F(Tray, TheFirstItemGoesToSlotZeroAlone) {
    InitialObjectItem* a = Item("A");
    EXPECT_TRUE(Pick(a));
    EXPECT_EQ(TrayKinds(), (Kinds{"A"}));
    Step(0.35f);
    ExpectAt(a, Slot(0));
}

// The second A takes index 1, so B moves from slot 1 to slot 2 and C from slot 2 to slot 3.
TEST_F(Tray, ANewKindGoesToTheEndAndASecondOfAKindRightAfterItWhileTheRowSlidesIn0_2s) {
    std::vector<InitialObjectItem*> row = Fill({"A", "B", "C"});
    InitialObjectItem* a2 = Item("A");
    ASSERT_TRUE(Pick(a2));
    EXPECT_EQ(TrayKinds(), (Kinds{"A", "A", "B", "C"}));

    // Halfway through the 0.2 s slide B must be clearly between its old and new slots, which rules
    // out a jump at either end. The next step brings the total to 0.22 s, just past the end.
    Step(0.1f);
    const float bx = row[1]->transform().position().x;
    EXPECT_GT(bx, Slot(1).x + 0.1f);
    EXPECT_LT(bx, Slot(2).x - 0.1f);
    Step(0.12f);
    ExpectAt(row[0], Slot(0));
    ExpectAt(a2, Slot(1));
    ExpectAt(row[1], Slot(2));
    ExpectAt(row[2], Slot(3));
}

// Steps add up to times since the third A was picked, and each check sits about 0.05 s to one side
// of a deadline. The triple leaves the list at 0.5 s, but the notification and the 10 points come
// with the end of the flight, near 0.8 s.
TEST_F(Tray, ATripleMergesAt0_5sTheRestSlidesFrom0_8sAndTheScreenCountsOneMerge) {
    MergeCounter counter;
    std::vector<InitialObjectItem*> row = Fill({"A", "A", "B"});
    Item("spare");  // keeps the level from being won
    InitialObjectItem* a3 = Item("A");
    ASSERT_TRUE(Pick(a3));
    EXPECT_EQ(TrayKinds(), (Kinds{"A", "A", "A", "B"}));

    Step(0.45f);
    EXPECT_EQ(TrayKinds(), (Kinds{"A", "A", "A", "B"}));
    Step(0.1f);  // 0.55 s
    EXPECT_EQ(TrayKinds(), (Kinds{"B"}));
    Step(0.2f);  // 0.75 s: the outer two are still flying, B has not moved yet
    EXPECT_EQ(counter.merges, 0);
    // The third A pushed B from slot 2 to slot 3. It waits there although it is already first in
    // the list, and then slides straight to slot 0.
    ExpectAt(row[2], Slot(3));
    Step(0.1f);  // 0.85 s
    EXPECT_EQ(counter.merges, 1);
    EXPECT_EQ(ValueData::CurrentLevelScore(), 10);
    Step(0.2f);  // 1.05 s
    ExpectAt(row[2], Slot(0));
    EXPECT_EQ(State(), GameState::Underway);
}

// No spare item is made here, so this triple empties the board. The outer two are gone by 0.95 s,
// and the level is still underway until the middle one goes too.
TEST_F(Tray, TheLastTripleOfTheLevelWinsItWhenTheMiddleItemHasGrownAt1_0s) {
    InitialObjectItem* a = Item("A");
    InitialObjectItem* b = Item("A");
    InitialObjectItem* c = Item("A");
    ASSERT_TRUE(Pick(a) && Pick(b) && Pick(c));
    Step(0.95f);
    EXPECT_EQ(State(), GameState::Underway);
    EXPECT_EQ(board->AllObjectItems.size(), 1u);  // the middle one, growing
    Step(0.1f);
    EXPECT_TRUE(board->AllObjectItems.empty());
    // Over, then Pause as the result panel (a pausing panel) opens.
    EXPECT_EQ(State(), GameState::Pause);
    EXPECT_TRUE(GameMain::IsGameWin);
}

// Both rows hold seven items after the pick. With a third A the level goes on at 0.35 s, even
// though that triple does not leave the list until 0.5 s. With G nothing matches and the level is
// lost.
TEST_F(Tray, ASeventhItemLosesThreeTenthsOfASecondLaterUnlessItCompletesATriple) {
    struct Case {
        const char* seventh;
        GameState after;
    };
    for (const Case& c : {Case{"A", GameState::Underway}, Case{"G", GameState::Over}}) {
        // Each case needs a fresh level, so the fixture is taken down and set up again inside the
        // one test.
        TearDown();
        SetUp();
        SCOPED_TRACE(c.seventh);
        Fill({"A", "A", "B", "C", "D", "E"});
        Item("spare");
        ASSERT_TRUE(Pick(Item(c.seventh)));
        EXPECT_EQ(tray->Count(), 7);
        Step(0.25f);
        EXPECT_EQ(State(), GameState::Underway);
        Step(0.1f);
        EXPECT_EQ(State(), c.after);
    }
}

// A waiting triple does not free its places early. It would merge at 0.5 s, but E arrives at 0.1 s
// and its loss test falls at 0.4 s, when seven items are still in the list. The check at 0.45 s
// comes before the merge.
TEST_F(Tray, TheFullRowTestCountsATripleThatHasNotMergedYet) {
    Fill({"A", "A", "B", "C", "D"});
    Item("spare");
    ASSERT_TRUE(Pick(Item("A")));  // six nodes, a triple waiting
    Step(0.1f);
    ASSERT_TRUE(Pick(Item("E")));  // seven nodes, no triple of its own
    Step(0.35f);
    EXPECT_EQ(State(), GameState::Over);
    EXPECT_FALSE(GameMain::IsGameWin);
}

// A triple is waiting among the seven, yet the pick is still refused, and the refused item stays
// last in the board's list of items to pick.
TEST_F(Tray, APickIntoSevenItemsIsRefusedAndTheItemStaysOnTheBoard) {
    Fill({"A", "A", "B", "C", "D", "E"});
    ASSERT_TRUE(Pick(Item("A")));
    InitialObjectItem* eighth = Item("F");
    EXPECT_FALSE(Pick(eighth));
    EXPECT_EQ(tray->Count(), 7);
    EXPECT_EQ(board->ResidueItem.back().Get(), eighth);
    EXPECT_EQ(tray->Indexof(eighth), 6);  // not in the list: the last index
}

TEST_F(Tray, NothingIsTakenWhileTheGameIsNotUnderway) {
    game->ChangeGamePause();
    EXPECT_FALSE(Pick(Item("A")));
    EXPECT_EQ(tray->Count(), 0);
    // In an empty tray the index for an item that is not found is -1. Callers cannot take a result
    // of zero or more as proof that the item is in the row.
    EXPECT_EQ(tray->Indexof(nullptr), -1);
}

// The prop takes at most what the row has of its leftmost kind: two A from A A B, one A from A B
// C, nothing from an empty row.
TEST_F(Tray, TheExplodePropGivesUpTheLeftmostKindOnceOrTwice) {
    struct Case {
        Kinds row;
        std::string kind;
        int count;
        Kinds left;
    };
    const Case cases[] = {
        {{"A", "A", "B"}, "A", 2, {"B"}},
        {{"A", "B", "C"}, "A", 1, {"B", "C"}},
        {{}, "", 0, {}},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        SCOPED_TRACE(c.kind);
        Item("spare");
        std::vector<InitialObjectItem*> row = Fill(c.row);
        // Starting values that no case expects, so a callback that was not called shows up as a
        // failure. The results are read without a step, so the call has to come before the prop's
        // method returns.
        std::string kind = "unset";
        int count = -1;
        tray->OnExplodeGetClick([&](const std::string& k, int n) {
            kind = k;
            count = n;
        });
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(TrayKinds(), c.left);
        // Items in the tray still count among the board's items. For A A B that is 1 spare + 3 in
        // the row - 2 taken = 2.
        EXPECT_EQ(board->AllObjectItems.size(), 1 + c.row.size() - c.count);
        Step(0.25f);
        // The last item filled in survives in both non-empty cases, and closes up to slot 0 or
        // slot 1.
        if (!c.left.empty()) ExpectAt(row.back(), Slot(static_cast<int>(c.left.size()) - 1));
    }
}

// The pick of the third A has already scheduled a merge. Once two of its items are taken, the one
// left must stay in the row as an ordinary item, so the test runs past the whole merge timeline.
TEST_F(Tray, AMergeWhoseItemsTheExplodePropTookIsSkipped) {
    Item("spare");
    std::vector<InitialObjectItem*> row = Fill({"A", "A", "B"});
    InitialObjectItem* a3 = Item("A");
    ASSERT_TRUE(Pick(a3));
    tray->OnExplodeGetClick(nullptr);  // takes the first two A within the 0.5 s
    EXPECT_EQ(TrayKinds(), (Kinds{"A", "B"}));
    Step(1.2f);
    EXPECT_EQ(TrayKinds(), (Kinds{"A", "B"}));
    ExpectAt(a3, Slot(0));
    ExpectAt(row[2], Slot(1));
}

// Undo follows the order in which items were put in, not their place in the row: the second A sits
// in the middle but comes out first.
TEST_F(Tray, UndoSendsTheLastItemPutInBackOntoTheHeapNewestFirstAndTheRowClosesUp) {
    std::vector<InitialObjectItem*> row = Fill({"A", "B"});
    InitialObjectItem* a2 = Item("A");
    ASSERT_TRUE(Pick(a2));  // goes between A and B
    Step(0.6f);
    EXPECT_EQ(tray->CheckUndo(), UIGameMain_Frame::UndoCheck::Ready);
    ASSERT_TRUE(tray->OnRepealClick());
    EXPECT_EQ(TrayKinds(), (Kinds{"A", "B"}));
    EXPECT_EQ(board->ResidueItem.back().Get(), a2);  // on the board again, to be picked
    Step(0.65f);
    EXPECT_GT(a2->transform().position().y, Slot(1).y + 1.0f);  // lifted out of the tray
    EXPECT_FLOAT_EQ(a2->transform().localScale().x, a2->InitScale);
    ExpectAt(row[1], Slot(1));                                    // B closed the gap

    // Picked again and taken back while it still flies in; then B, then the first A; then
    // nothing is left.
    ASSERT_TRUE(Pick(a2));
    Step(0.1f);
    for (InitialObjectItem* expected : {a2, row[1], row[0]}) {
        ASSERT_TRUE(tray->OnRepealClick());
        EXPECT_EQ(board->ResidueItem.back().Get(), expected);
    }
    EXPECT_EQ(tray->CheckUndo(), UIGameMain_Frame::UndoCheck::Empty);
    EXPECT_FALSE(tray->OnRepealClick());
    Step(0.7f);  // the flight's shrink stopped with it
    EXPECT_FLOAT_EQ(a2->transform().localScale().x, a2->InitScale);
}

// Undo is busy in three situations here: a triple waiting to merge, a merged triple still in
// flight, and a full row about to lose. It becomes ready again at 0.9 s, once the merge is over.
TEST_F(Tray, UndoWaitsOutAMergeAndAFullRowAndSkipsItemsThatLeft) {
    using Check = UIGameMain_Frame::UndoCheck;
    EXPECT_EQ(tray->CheckUndo(), Check::Empty);
    Fill({"B", "A", "A"});
    ASSERT_TRUE(Pick(Item("A")));  // the triple waits for its pick to end
    EXPECT_EQ(tray->CheckUndo(), Check::Busy);
    Step(0.6f);  // out of the list, its outer items flying in
    EXPECT_EQ(TrayKinds(), (Kinds{"B"}));
    EXPECT_EQ(tray->CheckUndo(), Check::Busy);
    EXPECT_FALSE(tray->OnRepealClick());
    Step(0.3f);  // merged: the newest put still here is B
    EXPECT_EQ(tray->CheckUndo(), Check::Ready);
    ASSERT_TRUE(tray->OnRepealClick());
    EXPECT_EQ(TrayKinds(), Kinds{});

    // The explode prop took the newest put: undo reaches back to the one before.
    std::vector<InitialObjectItem*> row = Fill({"C", "D", "C"});
    tray->OnExplodeGetClick(nullptr);  // both C, the second of them the newest put
    EXPECT_EQ(TrayKinds(), (Kinds{"D"}));
    ASSERT_TRUE(tray->OnRepealClick());
    EXPECT_EQ(board->ResidueItem.back().Get(), row[1]);

    // A seventh item that completes nothing: the level is lost, nothing comes back.
    tray->ResetLevelData();
    Fill({"E", "F", "G", "H", "I", "J"});
    ASSERT_TRUE(Pick(Item("K")));
    EXPECT_EQ(tray->CheckUndo(), Check::Busy);
    EXPECT_FALSE(tray->OnRepealClick());
    EXPECT_EQ(tray->Count(), 7);
}

}  // namespace
}  // namespace GameMain::Runtime::Testing

namespace GameMain::Runtime::Testing {
namespace {

// No time is stepped between the change of theme and the checks, so the seven slots must swap
// their pictures within the call that sets the theme.
TEST_F(Tray, SlotPicturesFollowTheThemeAtOnce) {
    if (eng::Resources::ResolvePath("Themes/Stone/slot", {".png"}).empty())
        GTEST_SKIP() << "theme pictures are not built beside this test (build heap_pictures)";
    auto slotSprite = [this](int k) { return tray->FrameItem[static_cast<size_t>(k)]->Img_Plus->spriteAsset(); };
    const eng::Sprite* before = ThemeManager::Instance()->CurrentItem().Plus.get();
    // The two themes must have different pictures, or the final comparison would pass without any
    // change.
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(slotSprite(0), before);
    ValueData::SetCurrentTheme(ThemeType::Stone);
    const eng::Sprite* stone = ThemeManager::Instance()->GetItem(ThemeType::Stone).Plus.get();
    EXPECT_NE(stone, before);
    for (int k = 0; k < 7; ++k) EXPECT_EQ(slotSprite(k), stone) << k;
}

}  // namespace
}  // namespace GameMain::Runtime::Testing
