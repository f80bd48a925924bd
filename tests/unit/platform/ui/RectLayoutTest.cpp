/*
 * Checks where anchors, pivots and the scaler put elements on screen, how elements follow a new
 * screen size, and how a layout rebuild sizes a wrapped text. Expected rectangles are in screen
 * pixels from the bottom left, while the positions and sizes given to Element are in canvas units.
 */
#include "UiFixture.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/Text.h"

using namespace ui_test;

namespace {
void ExpectRect(const Rect& got, const Rect& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.width, want.width, 0.01f) << what;
    EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}
}  // namespace

TEST(RectTransform, AnchorsPivotsAndTheScalerPlaceElementsOnBothScreenShapes) {
    struct Case {
        int w, h;
        float scale;
        // In the first row the scale is 540 / 1080 = 0.5, so the corner's offset of -20, -30 and
        // size of 200 by 100 halve. Its pivot is its own upper right, which puts the lower left at
        // 540 - 10 - 100 = 430 and 960 - 15 - 50 = 895.
        Rect corner, stretch, centred;
    };
    // Match width: the canvas is 1080 wide on both; the tall phone gets a taller canvas.
    const Case cases[] = {
        {540, 960, 0.5f, {540 - 10 - 100, 960 - 15 - 50, 100, 50}, {10, 0, 520, 960}, {270 + 50, 480 - 25, 50, 50}},
        {1080, 2340, 1.0f, {1080 - 20 - 200, 2340 - 30 - 100, 200, 100}, {20, 0, 1040, 2340}, {540 + 100, 1170 - 50, 100, 100}},
    };
    for (const Case& c : cases) {
        UiFixture ui(c.w, c.h);
        EXPECT_FLOAT_EQ(ui.canvas->scaleFactor(), c.scale);
        Transform& root = ui.canvasObject->transform();
        RectTransform* corner = UiFixture::Element(root, "Corner", {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100});
        // With anchors at opposite corners the size delta is added to the parent's size: 1080 - 40
        // = 1040 units wide, which leaves 20 at each side.
        RectTransform* stretch = UiFixture::Element(root, "Stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, 0});
        // Pivot at the left edge, 100 to the right of the centre.
        RectTransform* centred = UiFixture::Element(root, "Centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {100, 0}, {100, 100});
        ExpectRect(UiFixture::ScreenRect(*corner), c.corner, "corner");
        ExpectRect(UiFixture::ScreenRect(*stretch), c.stretch, "stretch");
        ExpectRect(UiFixture::ScreenRect(*centred), c.centred, "centred");
        EXPECT_NEAR(corner->anchoredPosition().x, -20, 1e-3f);
    }
}

TEST(RectTransform, ANewScreenShapeKeepsTheAnchoredPositionNotTheLocalPosition) {
    UiFixture ui(1080, 1920);
    RectTransform* top = UiFixture::Element(ui.canvasObject->transform(), "Top", {0.5f, 1}, {0.5f, 1}, {0.5f, 1},
                                            {0, -50}, {300, 100});
    const float before = top->transform().localPosition().y;
    Screen::SetSize(1080, 2340);
    ui.Frame();
    EXPECT_NEAR(top->anchoredPosition().y, -50, 1e-3f);
    // The local position counts from the canvas centre. The canvas grows by 420, so its top edge,
    // and the element with it, moves 210 further from the centre.
    EXPECT_NEAR(top->transform().localPosition().y - before, (2340 - 1920) / 2.0f, 1e-3f);
    EXPECT_NEAR(UiFixture::ScreenRect(*top).yMax(), 2340 - 50, 1e-2f);
}

TEST(RectTransform, MovingTheTransformMovesTheAnchoredPosition) {
    UiFixture ui;
    RectTransform* rt = UiFixture::Element(ui.canvasObject->transform(), "E", {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {50, 50});
    rt->transform().SetLocalPosition({-400, -800, 0});
    EXPECT_NEAR(rt->anchoredPosition().x, 140, 1e-3f);  // -400 from the centre is 140 from the left edge
    EXPECT_NEAR(rt->anchoredPosition().y, 160, 1e-3f);
}

TEST(LayoutRebuilder, ImmediateRebuildGivesAWrappedTextItsHeight) {
    UiFixture ui;
    RectTransform* rt = UiFixture::Element(ui.canvasObject->transform(), "Label", {0.5f, 0.5f}, {0.5f, 0.5f},
                                           {0.5f, 1}, {0, 0}, {300, 10});
    Text* text = rt->gameObject()->AddComponent<Text>();
    rt->gameObject()->AddComponent<ContentSizeFitter>();
    text->fontSize = 40;
    text->text = "one two three four five six seven eight nine ten";
    // The rebuild is done within the call, so the size can be read without a Frame().
    LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
    // The element starts 10 high, so passing 120 takes both a wrapped text and a fitter that
    // applies its height.
    EXPECT_GT(rt->size().y, 3 * 40.0f);
    EXPECT_FLOAT_EQ(rt->size().y, text->preferredHeight());
    EXPECT_FLOAT_EQ(rt->size().x, 300);
}
