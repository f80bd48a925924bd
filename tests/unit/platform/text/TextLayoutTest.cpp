/*
 * Checks how text is split into lines, measured, aligned in a box and turned into glyph quads.
 * Measure is used where lines and sizes matter, Build where quads or decoded code points are
 * inspected. Wrap widths are derived from measured strings instead of fixed numbers, so the
 * expected breaks follow the font's own advances. WidthOf and Wrapped both default to or set size
 * 40, and the two must agree for those widths to mean anything.
 */
#include "platform/text/TextLayout.h"

#include <gtest/gtest.h>

#include "platform/text/Utf8.h"

using namespace eng;

namespace {

Font& DefaultFont() {
    auto font = Font::Default();
    if (!font) throw std::runtime_error("system fonts missing");
    return *font;
}

std::vector<std::string> Lines(const TextLayout& layout) {
    std::vector<std::string> out;
    for (size_t i = 0; i < layout.lines().size(); ++i) out.push_back(layout.LineText(i));
    return out;
}

// Width of a string on one line, to pick wrap widths that fall between characters.
float WidthOf(std::string_view s, float size = 40) {
    TextSettings t;
    t.fontSize = size;
    return TextLayout::Measure(DefaultFont(), s, t).width();
}

TextSettings Wrapped(float width) {
    TextSettings t;
    t.fontSize = 40;
    t.wrapWidth = width;
    return t;
}

}  // namespace

TEST(TextLayout, LatinWrapsAtSpacesAndDropsTheSpaceItBrokeAt) {
    // The extra unit keeps rounding from pushing "world" down, yet leaves no room for "again".
    const float w = WidthOf("hello world") + 1;
    const TextLayout layout = TextLayout::Measure(DefaultFont(), "hello world again", Wrapped(w));
    EXPECT_EQ(Lines(layout), (std::vector<std::string>{"hello world", "again"}));
    // The space at the break is left out of the width as well as the text, which matters when a
    // line is centred or right aligned.
    EXPECT_NEAR(layout.lines()[0].width, WidthOf("hello world"), 0.01f);
}

TEST(TextLayout, AWordWiderThanTheLineBreaksBetweenLetters) {
    // Half a unit of slack admits "abcd" but not a fifth letter. With no space to break at, the
    // word itself is cut.
    const TextLayout layout =
        TextLayout::Measure(DefaultFont(), "abcdefgh", Wrapped(WidthOf("abcd") + 0.5f));
    EXPECT_EQ(Lines(layout), (std::vector<std::string>{"abcd", "efgh"}));
}

TEST(TextLayout, CjkBreaksBetweenCharactersAndNextToLatinWords) {
    const float w = WidthOf("中文中文") + 0.5f;
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    // The width holds four CJK characters. "Play" doesn't fit after three of them and moves down
    // whole, although a break between CJK characters is allowed anywhere here. The last case is
    // short enough for one line, so its break comes from the newline alone.
    const Case cases[] = {
        {"中文中文中文", {"中文中文", "中文"}},
        {"中文中Play", {"中文中", "Play"}},
        {"Go中文中文", {"Go中文", "中文"}},
        {"第一行\n中", {"第一行", "中"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Lines(TextLayout::Measure(DefaultFont(), c.text, Wrapped(w))), c.lines) << c.text;
}

TEST(TextLayout, ClosingPunctuationNeverStartsALine) {
    const float w = WidthOf("中文中文") + 0.5f;
    // "。" would be the first character of line two: the character before it moves down too.
    EXPECT_EQ(Lines(TextLayout::Measure(DefaultFont(), "中文中文。好", Wrapped(w))),
              (std::vector<std::string>{"中文中", "文。好"}));
    // The opening bracket goes down with the character it opens and does not stay behind at the
    // end of line one.
    EXPECT_EQ(Lines(TextLayout::Measure(DefaultFont(), "中文中「文」", Wrapped(w))),
              (std::vector<std::string>{"中文中", "「文」"}));
}

TEST(TextLayout, SizeGrowsByOneLineStepPerLine) {
    Font& font = DefaultFont();
    TextSettings t;
    t.fontSize = 50;
    t.lineSpacing = 1.5f;
    const TextLayout one = TextLayout::Measure(font, "Ж", t);
    const TextLayout three = TextLayout::Measure(font, "Ж\nЖ\nЖ", t);
    // Three lines have two steps between them, each lineHeightEm * 50 * 1.5. Spacing doesn't
    // stretch a single line, whose height is ascender minus descender (the descender is
    // subtracted, so it counts downward as negative).
    EXPECT_NEAR(three.height() - one.height(), 2 * font.lineHeightEm() * 50 * 1.5f, 0.01f);
    EXPECT_NEAR(one.height(), (font.ascenderEm() - font.descenderEm()) * 50, 0.01f);
}

TEST(TextLayout, AlignmentPlacesTheBlockInsideTheBox) {
    Font& font = DefaultFont();
    TextSettings t;
    t.fontSize = 40;
    t.boxWidth = 600;
    t.boxHeight = 300;
    // Returns the bounds of the drawn quads as {x0, x1, y0, y1}. It changes the captured settings,
    // so each call must set both alignments. The huge starting values are replaced by the first
    // quad.
    auto extent = [&](HorizontalAlign h, VerticalAlign v) {
        t.horizontal = h;
        t.vertical = v;
        const TextLayout l = TextLayout::Build(font, "Hi 中", t);
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const GlyphQuad& q : l.quads()) {
            x0 = std::min(x0, q.x0), x1 = std::max(x1, q.x1);
            y0 = std::min(y0, q.y0), y1 = std::max(y1, q.y1);
        }
        return std::array{x0, x1, y0, y1};
    };
    const auto left = extent(HorizontalAlign::Left, VerticalAlign::Top);
    const auto centre = extent(HorizontalAlign::Center, VerticalAlign::Middle);
    const auto right = extent(HorizontalAlign::Right, VerticalAlign::Bottom);
    EXPECT_NEAR(left[0], 0, 6);
    EXPECT_NEAR(right[1], 600, 6);
    EXPECT_NEAR((centre[0] + centre[1]) / 2, 300, 6);
    // y grows upward from the bottom of the box: text at the top ends near 300 and text at the
    // bottom starts near 0. The tolerances leave room for the gap between a glyph's ink and its
    // line box.
    EXPECT_NEAR(left[3], 300, 12);
    EXPECT_NEAR(right[2], 0, 12);
    EXPECT_NEAR((centre[2] + centre[3]) / 2, 150, 12);
}

TEST(TextLayout, QuadsCarryAtlasUvsAndOutlinesComeFirst) {
    Font& font = DefaultFont();
    TextSettings t;
    t.fontSize = 56;
    t.outlineWidth = 4;
    const TextLayout l = TextLayout::Build(font, "A 中", t);
    // Two visible characters give an outline and a fill each: quads 0 and 1 are the outlines, 2
    // and 3 the fills. Drawing in this order keeps an outline from covering a neighbour's fill.
    ASSERT_EQ(l.quads().size(), 4u);  // the space draws nothing
    EXPECT_TRUE(l.quads()[0].outline);
    EXPECT_TRUE(l.quads()[1].outline);
    EXPECT_FALSE(l.quads()[2].outline);
    for (const GlyphQuad& q : l.quads()) {
        EXPECT_LT(q.x0, q.x1);
        EXPECT_LT(q.y0, q.y1);
        EXPECT_GE(q.u0, 0);
        EXPECT_LE(q.u1, 1);
        EXPECT_LT(q.v0, q.v1);
    }
    // The outline quad encloses its fill by the outline width.
    EXPECT_NEAR(l.quads()[2].x0 - l.quads()[0].x0, 4, 1);
}

TEST(TextLayout, BadBytesDrawAsReplacementGlyphsWithoutBreakingTheLine) {
    const TextLayout l = TextLayout::Build(DefaultFont(), "a\xFF\xC0z", TextSettings{});
    // 0xC0 becomes a replacement by itself and doesn't swallow the "z" after it.
    EXPECT_EQ(l.codePoints(), (std::u32string{U'a', Utf8::kReplacement, Utf8::kReplacement, U'z'}));
    EXPECT_EQ(l.lines().size(), 1u);
    EXPECT_GT(l.width(), WidthOf("az"));
}
