// The layout runs only for what changed, and a hit test made between frames (a test, a drive
// command, game code in Update) sees every change made since the last frame.
#include "UiFixture.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTree_internal.h"

using namespace ui_test;

namespace {

std::string HitAt(Vec2 p) {
    const auto hit = EventSystem::Raycast(p);
    return hit.graphic ? hit.graphic->gameObject()->name() : "";
}

// A 200 x 100 image anchored to its parent's top-right corner.
Image* CornerImage(Transform& parent, const std::string& name) {
    RectTransform* rt = UiFixture::Element(parent, name, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {200, 100});
    return rt->gameObject()->AddComponent<Image>();
}

}  // namespace

TEST(LayoutSchedule, SteadyFramesLayNothingOutAndAChangeLaysOutOnlyItsCanvasOnce) {
    UiFixture ui;
    Canvas* other = ui.MakeCanvas("Other", 1);
    RectTransform* elsewhere = UiFixture::Element(other->transform(), "Elsewhere", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    RectTransform* panel = UiFixture::Element(ui.canvasObject->transform(), "Panel", {0.5f, 0.5f}, {0.5f, 0.5f},
                                              {0.5f, 0.5f}, {0, 0}, {400, 400});
    CornerImage(panel->transform(), "Corner");
    ui.Frame();
    const uint64_t before = ui_internal::CanvasLayouts();
    for (int i = 0; i < 3; ++i) ui.Frame();
    // Moving through the Transform (as tweens do) is no layout change either.
    panel->transform().SetLocalPosition({30, 40, 0});
    panel->SetSizeDelta({400, 400});  // the same size
    ui.Frame();
    EXPECT_EQ(ui_internal::CanvasLayouts(), before);

    panel->SetSizeDelta({600, 400});
    ui.Frame();
    ui.Frame();
    EXPECT_EQ(ui_internal::CanvasLayouts(), before + 1);
    EXPECT_NEAR(panel->anchoredPosition().x, 30, 1e-3f);  // the tween's move was kept

    // What every canvas depends on lays them all out.
    elsewhere->SetSizeDelta({-20, 0});
    ui.Frame();
    EXPECT_EQ(ui_internal::CanvasLayouts(), before + 2);
    Screen::SetSize(1080, 2340);
    ui.Frame();
    EXPECT_EQ(ui_internal::CanvasLayouts(), before + 4);
}

TEST(LayoutSchedule, AHitTestBetweenFramesSeesEveryKindOfChange) {
    // Each change moves the corner image (or what holds it) without a frame in between; the hit
    // test must find it at its new place and no longer at the old one.
    struct Case {
        const char* what;
        void (*change)(UiFixture&, RectTransform& panel, RectTransform& other);
        Vec2 now;  // a point inside the image after the change, screen pixels
    };
    // The screen is 1080 x 1920 at scale 1; the panel is 400 x 400 in the middle, the other
    // holder 400 x 400 at the bottom-left corner.
    const Case cases[] = {
        {"the parent grew", [](UiFixture&, RectTransform& panel, RectTransform&) { panel.SetSizeDelta({800, 400}); },
         {540 + 390, 960 + 190}},
        {"the screen grew", [](UiFixture&, RectTransform& panel, RectTransform&) {
             panel.SetAnchorMin({1, 1});
             panel.SetAnchorMax({1, 1});
             panel.SetAnchoredPosition({-200, -200});
             Screen::SetSize(1080, 2340);
         },
         {1080 - 10, 2340 - 10}},
        {"it moved to another parent", [](UiFixture&, RectTransform& panel, RectTransform& other) {
             panel.transform().GetChild(0)->SetParent(&other.transform(), false);
         },
         {400 - 10, 400 - 10}},
        {"its parent came back larger", [](UiFixture& ui, RectTransform& panel, RectTransform&) {
             panel.gameObject()->SetActive(false);
             panel.SetSizeDelta({600, 600});
             ui.Frame();  // laid out while the panel was away
             panel.gameObject()->SetActive(true);
         },
         {540 + 290, 960 + 290}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiFixture ui;
        Transform& root = ui.canvasObject->transform();
        RectTransform* panel = UiFixture::Element(root, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
        RectTransform* other = UiFixture::Element(root, "Other", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 400});
        CornerImage(panel->transform(), "Corner");
        ui.Frame();
        ASSERT_EQ(HitAt({540 + 190, 960 + 190}), "Corner");
        c.change(ui, *panel, *other);
        EXPECT_EQ(HitAt(c.now), "Corner");
        EXPECT_NE(HitAt({540 + 190, 960 + 190}), "Corner");
        Screen::SetSize(1080, 1920);
    }
}

TEST(LayoutSchedule, AFittedTextIsResizedBeforeTheNextHitTest) {
    UiFixture ui;
    RectTransform* rt = UiFixture::Element(ui.canvasObject->transform(), "Label", {0.5f, 0.5f}, {0.5f, 0.5f},
                                           {0.5f, 1}, {0, 0}, {300, 10});
    Text* text = rt->gameObject()->AddComponent<Text>();
    rt->gameObject()->AddComponent<ContentSizeFitter>();
    text->fontSize = 40;
    text->text = "one";
    ui.Frame();
    EXPECT_NE(HitAt({540, 960 - 100}), "Label");
    text->text = "one two three four five six seven eight nine ten";  // no setter tells the layout
    EXPECT_EQ(HitAt({540, 960 - 100}), "Label");
}

TEST(LayoutSchedule, ACopyOfAMovedElementStartsWhereTheOriginalIsNow) {
    UiFixture ui;
    RectTransform* rt = UiFixture::Element(ui.canvasObject->transform(), "E", {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {50, 50});
    ui.Frame();
    rt->transform().SetLocalPosition({-400, -800, 0});  // 140, 160 from the bottom-left corner
    ui.Frame();
    SceneObject* copy = Instantiate(*rt->gameObject(), &ui.canvasObject->transform());
    const Vec2 at = copy->GetComponent<RectTransform>()->anchoredPosition();
    EXPECT_NEAR(at.x, 140, 1e-3f);
    EXPECT_NEAR(at.y, 160, 1e-3f);
}

TEST(LayoutSchedule, WhatIsDestroyedIsNoLongerHitBeforeTheFrameFreesIt) {
    // A panel closed and another opened in its place within one frame: the tap goes to the new one.
    struct Case {
        const char* what;
        void (*destroy)(Image& image, Canvas& front);
        const char* hit;
    };
    const Case cases[] = {
        {"its object", [](Image& image, Canvas&) { SceneObject::Destroy(image.gameObject()); }, "Back"},
        {"the image alone", [](Image& image, Canvas&) { SceneObject::Destroy(&image); }, "Back"},
        {"its canvas", [](Image&, Canvas& front) { SceneObject::Destroy(front.gameObject()); }, "Back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiFixture ui;
        Canvas* front = ui.MakeCanvas("Front", 5);
        UiFixture::FullImage(ui.canvasObject->transform(), "Back");
        Image* top = UiFixture::FullImage(front->transform(), "Top");
        ui.Frame();
        ASSERT_EQ(HitAt({540, 960}), "Top");
        c.destroy(*top, *front);
        EXPECT_EQ(HitAt({540, 960}), c.hit);
    }
}
