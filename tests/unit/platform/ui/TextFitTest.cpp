// Best fit: a text drawn at the largest size up to its design size that fits its rectangle.
#include <gtest/gtest.h>

#include <string>

#include "UiFixture.h"
#include "platform/text/TextLayout.h"
#include "platform/ui/Text.h"

namespace ui_test {
namespace {

// Checks the size a text picks for its rectangle against a separate measurement of the same
// string. MakeText builds a label with a design size of 60 and a floor of 20; Extent lays its
// string out at any given size. The table test uses both to show that the chosen size fits while
// one unit more does not. The last test resizes the rectangle between two mesh builds and expects
// size and layout to follow.
Text* MakeText(Transform& parent, Vec2 size, const std::string& s, bool wrap, bool bestFit) {
    RectTransform* rt = UiFixture::Element(parent, "T", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    Text* t = rt->gameObject()->AddComponent<Text>();
    t->text = s;
    t->fontSize = 60;
    t->wrap = wrap;
    t->resizeTextForBestFit = bestFit;
    t->resizeTextMinSize = 20;
    return t;
}

// The text's extent at `size` in the element's rectangle.
Vec2 Extent(const Text& t, float size) {
    TextSettings s;
    s.fontSize = size;
    const Rect r = t.rectTransform()->rect();
    // Zero means no wrapping, so a plain label reports the full width of its line.
    s.wrapWidth = t.wrap ? r.width : 0;
    s.lineSpacing = t.lineSpacing;
    const TextLayout layout = TextLayout::Measure(*Text::font(), t.text, s);
    return {layout.width(), layout.height()};
}

TEST(TextFit, ALabelShrinksToTheLargestSizeThatFitsAndNoFurther) {
    UiFixture ui;
    struct Case {
        const char* what;
        Vec2 box;
        const char* text;
        bool wrap, bestFit;
        // `shrinks` expects a drawn size below 60, `fits` is the expected result of fits(). They
        // are independent: the 60-wide label shrinks to 20 and still does not fit.
        bool shrinks, fits;
    };
    const Case cases[] = {
        {"a short label keeps its design size", {600, 120}, "Play", false, true, false, true},
        {"a long label shrinks", {300, 120}, "Условия использования", false, true, true, true},
        {"a wrapped paragraph shrinks until its lines fit the height", {500, 150},
         "Mixes up the heap so new items come into view, and then some more words", true, true, true, true},
        {"without best fit an overlong label is drawn as designed and does not fit", {300, 120},
         "Условия использования", false, false, false, false},
        {"a label too long even at the smallest size stops there and does not fit", {60, 120},
         "Условия использования", false, true, true, false},
        {"a single word wider than a wrapping box does not fit", {100, 400}, "Watch", true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Text* t = MakeText(ui.canvasObject->transform(), c.box, c.text, c.wrap, c.bestFit);
        const float drawn = t->drawnFontSize();
        EXPECT_EQ(t->fits(), c.fits);
        // Covers both a label that fits at 60 and one that overflows with best fit off; either way
        // the size must be exactly 60.
        if (!c.shrinks) {
            EXPECT_EQ(drawn, 60.0f);
            continue;
        }
        EXPECT_LT(drawn, 60.0f);
        EXPECT_GE(drawn, 20.0f);
        // At the floor the text still overflows, so the bounds below would not hold.
        if (!c.fits) {
            EXPECT_EQ(drawn, 20.0f);
            continue;
        }
        const Vec2 at = Extent(*t, drawn), above = Extent(*t, drawn + 1);
        EXPECT_LE(at.x, c.box.x + 0.5f);
        EXPECT_LE(at.y, c.box.y + 0.5f);
        // Overflow on one axis is enough: a single line runs out of width, while a wrapped
        // paragraph can run out of height.
        EXPECT_TRUE(above.x > c.box.x + 0.5f || above.y > c.box.y + 0.5f) << "one unit larger no longer fits";
    }
}

TEST(TextFit, TheMeshIsBuiltAtTheDrawnSizeAndFollowsANewRectangle) {
    UiFixture ui;
    Text* t = MakeText(ui.canvasObject->transform(), {300, 120}, "Leaderboard of the week", false, true);
    UiMesh mesh;
    t->BuildMesh(mesh);
    const float narrow = t->drawnFontSize();
    EXPECT_LE(t->lastLayout().width(), 300.5f);
    // Only the width grows, so width was what held the size down.
    t->rectTransform()->SetSizeDelta({900, 120});
    t->BuildMesh(mesh);
    EXPECT_GT(t->drawnFontSize(), narrow);
    EXPECT_EQ(t->drawnFontSize(), 60.0f);
    EXPECT_GT(t->lastLayout().width(), 300.5f) << "laid out again at the larger size";
}

}  // namespace
}  // namespace ui_test
