/*
 * Exercises the default font and its glyph atlas: which face serves a character, how raster sizes
 * are rounded, and where coverage bitmaps land. A character goes through FaceFor and Glyph to a
 * GlyphInfo, which Raster turns into a rectangle on an atlas page. The last test packs bitmaps
 * into an atlas of its own, so its page counts don't depend on what the font has rastered before.
 */
#include "platform/text/Font.h"

#include <gtest/gtest.h>

#include "platform/text/TextLayout.h"

using namespace eng;

namespace {
Font& SystemFont() {
    auto font = Font::Default();
    // The throw makes gtest report missing fonts as a failed test, where going on would
    // dereference null.
    if (!font) throw std::runtime_error("system fonts missing");
    return *font;
}
}  // namespace

TEST(Font, FallbackTakesTheCjkFaceOnlyForCharactersTheDisplayFaceLacks) {
    Font& font = SystemFont();
    ASSERT_EQ(font.faceCount(), 2);
    EXPECT_EQ(font.FaceFamily(0), "Comfortaa");
    EXPECT_EQ(font.FaceFor(U'A'), 0);
    EXPECT_EQ(font.FaceFor(U'Ж'), 0);
    EXPECT_EQ(font.FaceFor(U'中'), 1);
    EXPECT_EQ(font.Glyph(U'中').face, 1);
    EXPECT_NE(font.Glyph(U'中').glyphIndex, 0u);
}

TEST(Font, ACodePointNoFaceHasStillGetsAnAdvanceSoLayoutCannotCollapse) {
    Font& font = SystemFont();
    // -1 means that no face has the character, so it must not be used as a face index.
    EXPECT_EQ(font.FaceFor(0x10FFFD), -1);  // private use plane
    EXPECT_GT(font.Glyph(0x10FFFD).advanceEm, 0.0f);
}

TEST(Font, OpeningAMissingFileFailsWithItsName) {
    std::string error;
    EXPECT_EQ(Font::Open({"/nonexistent/face.ttf"}, error), nullptr);
    EXPECT_NE(error.find("/nonexistent/face.ttf"), std::string::npos);
}

TEST(Font, RasterSizesAreBucketedUpward) {
    for (float px : {1.0f, 16.0f, 17.0f, 33.0f, 64.0f, 65.0f, 120.0f, 150.0f, 400.0f}) {
        const int r = Font::RasterSizeFor(px);
        EXPECT_GE(r, std::min(px, 192.0f)) << px;
        // For 17 the result must lie in 17 to 32, and for 1 in 1 to 16. Above 192 the lower bound
        // stops growing, so 400 may be rastered smaller than asked.
        EXPECT_LT(r, std::max(17.0f, px + 16)) << px;
    }
    EXPECT_EQ(Font::RasterSizeFor(56), Font::RasterSizeFor(55));
}

TEST(Font, OutlinedGlyphIsLargerThanItsFillAndBothLandInTheAtlas) {
    Font& font = SystemFont();
    const GlyphInfo& g = font.Glyph(U'O');
    const RasterGlyph fill = font.Raster(g, 64, 0);
    const RasterGlyph outline = font.Raster(g, 64, 4);
    ASSERT_FALSE(fill.empty);
    ASSERT_FALSE(outline.empty);
    // An outline of 4 adds 4 pixels on both sides of the glyph, hence 8 in each dimension and a
    // left edge 4 further out.
    EXPECT_EQ(outline.rect.width, fill.rect.width + 8);
    EXPECT_EQ(outline.rect.height, fill.rect.height + 8);
    EXPECT_FLOAT_EQ(outline.left, fill.left - 4);
    // The centre row of 'O' has ink at its sides and a hole in the middle.
    const auto& px = font.atlas().PageCoverage(fill.rect.page);
    // Coverage is one byte per pixel in rows of pageSize, so a pixel is found at row * size + x.
    const int row = fill.rect.y + fill.rect.height / 2, size = font.atlas().pageSize();
    int inked = 0;
    for (int x = fill.rect.x; x < fill.rect.x + fill.rect.width; ++x) inked += px[row * size + x] > 128;
    EXPECT_GT(inked, 4);
    EXPECT_LT(px[row * size + fill.rect.x + fill.rect.width / 2], 32);
}

TEST(GlyphAtlas, AFullPageOpensANewOneAndEarlierRectanglesStayPut) {
    GlyphAtlas atlas(64);
    std::vector<uint8_t> ink(30 * 30, 200);
    std::vector<AtlasRect> rects;
    // Two 30 pixel squares fit across a 64 pixel page and two fit down it, so four fill page 0 and
    // the fifth goes to page 1.
    for (int i = 0; i < 5; ++i) {
        auto r = atlas.Insert(30, 30, ink.data(), 30);
        ASSERT_TRUE(r);
        rects.push_back(*r);
    }
    EXPECT_EQ(atlas.pageCount(), 2);
    EXPECT_EQ(rects[4].page, 1);
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) {
            const AtlasRect &a = rects[i], &b = rects[j];
            const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                               b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << i << " overlaps " << j;
        }
    // The padding border stays transparent.
    const auto& px = atlas.PageCoverage(0);
    EXPECT_EQ(px[rects[0].y * 64 + rects[0].x], 0);
    EXPECT_EQ(px[(rects[0].y + 1) * 64 + rects[0].x + 1], 200);
    // A bitmap 100 wide can't fit on a 64 pixel page, so Insert returns an empty result.
    EXPECT_FALSE(atlas.Insert(100, 10, ink.data(), 100));
}
