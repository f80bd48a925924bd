/*
 * Checks where UI elements end up, in screen pixels, after layout under different screen shapes,
 * safe areas and fitters. Each test builds a canvas with a fixture, adds elements by anchors,
 * pivot, position and size, lets a frame or an immediate rebuild lay them out, and compares the
 * resulting rectangles. Expected values follow from the scaler, which fits a 1080 x 1920 reference
 * into the usable screen by the tighter side. Screen size and safe area are global, so they are
 * set before the layout that should see them, and the safe area is cleared again afterwards.
 */
#include "UiFixture.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/SafeArea.h"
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
        Rect corner, stretch, centred;
    };
    // By the tighter side: the canvas is 1080 x 1920 or larger, so the reference layout fits whole.
    // The tall phone gets a taller canvas, the desktop window a wider one.
    constexpr float k = 900.0f / 1920.0f;
    // The scale is the smaller of w / 1080 and h / 1920, and each offset and size is multiplied by
    // it. At 540 x 960 the corner's margin of 20 becomes 10 and its width of 200 becomes 100, so
    // its left edge is 540 - 10 - 100 = 430. The stretched element's size of -40 takes 20 canvas
    // units off either side.
    const Case cases[] = {
        {540, 960, 0.5f, {540 - 10 - 100, 960 - 15 - 50, 100, 50}, {10, 0, 520, 960}, {270 + 50, 480 - 25, 50, 50}},
        {1080, 2340, 1.0f, {1080 - 20 - 200, 2340 - 30 - 100, 200, 100}, {20, 0, 1040, 2340}, {540 + 100, 1170 - 50, 100, 100}},
        {1600, 900, k, {1600 - 220 * k, 900 - 130 * k, 200 * k, 100 * k}, {20 * k, 0, 1600 - 40 * k, 900},
         {800 + 100 * k, 450 - 50 * k, 100 * k, 100 * k}},
    };
    for (const Case& c : cases) {
        UiFixture ui(c.w, c.h);
        EXPECT_FLOAT_EQ(ui.canvas->scaleFactor(), c.scale);
        Transform& root = ui.canvasObject->transform();
        RectTransform* corner = UiFixture::Element(root, "Corner", {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100});
        RectTransform* stretch = UiFixture::Element(root, "Stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, 0});
        // Pivot at the left edge, 100 to the right of the centre.
        RectTransform* centred = UiFixture::Element(root, "Centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {100, 0}, {100, 100});
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        ExpectRect(UiFixture::ScreenRect(*corner), c.corner, "corner");
        ExpectRect(UiFixture::ScreenRect(*stretch), c.stretch, "stretch");
        ExpectRect(UiFixture::ScreenRect(*centred), c.centred, "centred");
        // The anchored position is in canvas units, so the scale leaves it alone.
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
    // Local position counts from the canvas centre. The canvas grows by 420 while the scale stays
    // 1, so its top edge, and the element anchored there, moves 210 away from the centre.
    EXPECT_NEAR(top->transform().localPosition().y - before, (2340 - 1920) / 2.0f, 1e-3f);
    EXPECT_NEAR(UiFixture::ScreenRect(*top).yMax(), 2340 - 50, 1e-2f);
}

TEST(RectTransform, MovingTheTransformMovesTheAnchoredPosition) {
    UiFixture ui;
    RectTransform* rt = UiFixture::Element(ui.canvasObject->transform(), "E", {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {50, 50});
    // No frame follows: the anchored position has to reflect the move at once. For y, 960 - 800
    // leaves 160 from the bottom edge.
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
    // Rebuilds without a frame, so the new height can be read on the next line.
    LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
    // More than three times the font size shows that the text wrapped within 300 instead of
    // staying on one line.
    EXPECT_GT(rt->size().y, 3 * 40.0f);
    EXPECT_FLOAT_EQ(rt->size().y, text->preferredHeight());
    EXPECT_FLOAT_EQ(rt->size().x, 300);
}

// Every test here that changes the safe area puts it back.
struct SafeAreaReset {
    // Runs in the destructor, so a test that leaves early still restores the global insets.
    // Declared first in a test, it is destroyed last, after the fixture.
    ~SafeAreaReset() { Screen::SetSafeArea({}); }
};

TEST(SafeArea, TheScalerFitsTheReferenceInsideTheSafeAreaAndTheColumnKeepsClearOfTheNotch) {
    SafeAreaReset reset;
    struct Case {
        int w, h;
        ScreenInsets insets;
        float maxAspect;
        Rect column;  // screen pixels
        float scale;
    };
    // Insets are listed as top, bottom, left, right. A maxAspect of 0 sets no limit, so the first
    // column keeps the full width. On the desktop the column is 900 * 0.75 = 675 wide and its left
    // edge, 462.5, is rounded to 463. On the landscape phone 2340 - 120 leaves 2220, and (2220 -
    // 810) / 2 = 705 is the gap on each side.
    const Case cases[] = {
        // A phone with a notch and a home bar: the reference 1920 fits in the 1800 between them.
        {1080, 1920, {90, 30, 0, 0}, 0, {0, 30, 1080, 1800}, 1800.0f / 1920.0f},
        // A desktop window: a 3:4 column in the middle, the scale set by the height.
        {1600, 900, {}, 0.75f, {463, 0, 675, 900}, 900.0f / 1920.0f},
        // A landscape phone with its notch on the left: the column is centred in what is left.
        {2340, 1080, {0, 0, 120, 0}, 0.75f, {120 + 705, 0, 810, 1080}, 1080.0f / 1920.0f},
        // A tablet is narrower than the column's limit: all of its width.
        {768, 1024, {}, 0.75f, {0, 0, 768, 1024}, 1024.0f / 1920.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        UiFixture ui(c.w, c.h);
        // Set after the fixture exists, so only the Frame below lays the column out with these
        // insets.
        Screen::SetSafeArea(c.insets);
        RectTransform* column = UiFixture::Element(ui.canvasObject->transform(), "Column", {0, 0}, {1, 1},
                                                   {0.5f, 0.5f}, {0, 0}, {0, 0});
        column->gameObject()->AddComponent<SafeArea>()->maxAspect = c.maxAspect;
        RectTransform* top = UiFixture::Element(column->transform(), "Top", {0.5f, 1}, {0.5f, 1}, {0.5f, 1},
                                                {0, 0}, {300, 100});
        ui.Frame();
        EXPECT_NEAR(ui.canvas->scaleFactor(), c.scale, 1e-5f);
        ExpectRect(UiFixture::ScreenRect(*column), c.column, "column");
        // The child hangs from the column's top edge, so it shows that children follow the
        // shrunken column and not the canvas.
        EXPECT_NEAR(UiFixture::ScreenRect(*top).yMax(), c.column.yMax(), 0.01f) << "top edge under the notch";
        // Dividing by the scale turns pixels into canvas units: the desktop column is 675 /
        // 0.46875 = 1440 wide, more than the 1080 needed.
        EXPECT_GE(c.column.width / ui.canvas->scaleFactor(), 1080 - 0.01f) << "the reference width fits";
        EXPECT_GE(c.column.height / ui.canvas->scaleFactor(), 1920 - 0.01f) << "the reference height fits";
    }
}

TEST(SafeArea, AResizeOrANewNotchReplacesTheColumnInTheNextLayout) {
    SafeAreaReset reset;
    UiFixture ui(540, 960);
    RectTransform* column = UiFixture::Element(ui.canvasObject->transform(), "Column", {0, 0}, {1, 1}, {0.5f, 0.5f},
                                               {0, 0}, {0, 0});
    column->gameObject()->AddComponent<SafeArea>()->maxAspect = 0.75f;
    ui.Frame();
    ExpectRect(UiFixture::ScreenRect(*column), {0, 0, 540, 960}, "portrait");
    Screen::SetSize(1600, 900);
    ui.Frame();
    ExpectRect(UiFixture::ScreenRect(*column), {463, 0, 675, 900}, "landscape");
    Screen::SetSafeArea({40, 0, 0, 0});
    ui.Frame();
    // The notch leaves a height of 860, so the width drops to 860 * 0.75 = 645 and the left edge
    // to 477.5, rounded to 478.
    ExpectRect(UiFixture::ScreenRect(*column), {478, 0, 645, 860}, "with a notch");
}

TEST(SafeArea, InsetsThatWouldLeaveNothingKeepAQuarterOfEachSide) {
    SafeAreaReset reset;
    Screen::SetSize(540, 960);
    // Top and bottom add up to 1200 on a height of 960, and the right inset alone exceeds the
    // width of 540. What must remain is at least 240 x 135.
    Screen::SetSafeArea({900, 300, -5, 700});
    const Rect safe = Screen::safeArea();
    EXPECT_GE(safe.height, 960 / 4);
    EXPECT_GE(safe.width, 540 / 4);
    EXPECT_GE(safe.x, 0);
    EXPECT_EQ(Screen::safeInsets().left, 0) << "a negative inset counts as none";
}

TEST(AspectRatioFitter, APictureCoversOrFitsInEveryScreenShapeWithoutStretching) {
    // The picture's ratio of 0.5625 equals the first screen's, so both modes fill it exactly. At
    // 1600 x 900, covering needs 1600 x 2844.4 and fitting gives 506.25 x 900.
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1600, 900}, std::pair{800, 800}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        UiFixture ui(w, h);
        struct Mode {
            AspectMode mode;
            bool covers;
        };
        for (const Mode m : {Mode{AspectMode::EnvelopeParent, true}, Mode{AspectMode::FitInParent, false}}) {
            RectTransform* picture = UiFixture::Element(ui.canvasObject->transform(), "Picture", {0, 0}, {1, 1},
                                                        {0.5f, 0.5f}, {0, 0}, {0, 0});
            auto* fitter = picture->gameObject()->AddComponent<AspectRatioFitter>();
            fitter->aspectMode = m.mode;
            fitter->aspectRatio = 0.5625f;
            ui.Frame();
            const Rect r = UiFixture::ScreenRect(*picture);
            EXPECT_NEAR(r.width / r.height, 0.5625f, 1e-3f);
            EXPECT_NEAR(r.center().x, w / 2.0f, 0.01f);
            EXPECT_NEAR(r.center().y, h / 2.0f, 0.01f);
            if (m.covers) {
                EXPECT_TRUE(r.width >= w - 0.01f && r.height >= h - 0.01f) << "covers the screen";
                // One side must match the screen exactly; otherwise a picture scaled up too far
                // would also count as covering.
                EXPECT_TRUE(std::abs(r.width - w) < 0.01f || std::abs(r.height - h) < 0.01f) << "and no more";
            } else {
                EXPECT_TRUE(r.width <= w + 0.01f && r.height <= h + 0.01f) << "fits inside";
                EXPECT_TRUE(std::abs(r.width - w) < 0.01f || std::abs(r.height - h) < 0.01f) << "touching two sides";
            }
            SceneObject::Destroy(picture->gameObject());
            // Destroy only marks the object; flushing removes it before the next mode adds its own
            // picture.
            ui.world.FlushDestroyed();
        }
    }
}

TEST(ContentSizeFitter, AHolderWithoutATextTakesTheExtentOfItsChildren) {
    UiFixture ui;
    RectTransform* holder = UiFixture::Element(ui.canvasObject->transform(), "Holder", {0.5f, 1}, {0.5f, 1},
                                               {0.5f, 1}, {0, 0}, {400, 10});
    holder->gameObject()->AddComponent<ContentSizeFitter>();
    UiFixture::Element(holder->transform(), "A", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {400, 300});
    // B starts 300 below the holder's top and is 250 high, so the children reach down to 550.
    UiFixture::Element(holder->transform(), "B", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -300}, {400, 250});
    LayoutRebuilder::ForceRebuildLayoutImmediate(holder);
    EXPECT_FLOAT_EQ(holder->size().y, 550);
    EXPECT_FLOAT_EQ(holder->size().x, 400) << "the unfitted axis keeps its size";
}
