#pragma once
// Lays out a UTF-8 string with a Font: wrapping at a width (Latin at spaces, CJK between
// characters, CJK closing punctuation kept off the start of a line), alignment in a box, line
// spacing, and the glyph quads with atlas UVs. Units are the caller's (reference-canvas units):
// the box's bottom-left is (0, 0), y points up.
#include <string_view>
#include <vector>

#include "platform/text/Font.h"

namespace eng {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextSettings {
    float fontSize = 40;       // units per em
    float pixelsPerUnit = 1;   // screen pixels per unit; picks the raster size only
    float wrapWidth = 0;       // 0 or less: lines break only at '\n'
    float boxWidth = 0;        // the box lines are aligned in
    float boxHeight = 0;
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    float lineSpacing = 1;     // multiple of the font's line height
    float outlineWidth = 0;    // units; > 0 adds outline quads drawn before the fill quads

    friend bool operator==(const TextSettings&, const TextSettings&) = default;
};

// One textured quad. Corners in units; UVs with v = 0 at the page's top row.
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
    int page;
    bool outline;
};

// Code point range [begin, end) of one line, without the spaces it broke at.
struct TextLine {
    size_t begin, end;
    float width;
};

class TextLayout {
public:
    // --- building ---
    // Full layout with quads (rasterises missing glyphs into the font's atlas).
    static TextLayout Build(Font& font, std::string_view utf8, const TextSettings& settings);
    // Lines and size only; touches no atlas (for layout rebuilds and measuring).
    static TextLayout Measure(Font& font, std::string_view utf8, const TextSettings& settings);
    // Build into this layout, reusing its memory: for a layout kept and rebuilt on each change.
    void Rebuild(Font& font, std::string_view utf8, const TextSettings& settings);
    // Measure into this layout, reusing its memory (no quads, no atlas).
    void Remeasure(Font& font, std::string_view utf8, const TextSettings& settings);

    // --- results ---
    const std::vector<GlyphQuad>& quads() const { return quads_; }
    const std::vector<TextLine>& lines() const { return lines_; }
    const std::u32string& codePoints() const { return text_; }
    // The text's own extent: widest line, and the height from the first line's ascender to
    // the last line's descender.
    float width() const { return width_; }
    float height() const { return height_; }
    // Whether a word wider than the wrap width had to break inside itself (no text fits such a box).
    bool brokeInsideWord() const { return brokeInsideWord_; }
    // The line's text as UTF-8 (tests and logs).
    std::string LineText(size_t line) const;

private:
    void Run(Font& font, std::string_view utf8, const TextSettings& s, bool quads);

    std::u32string text_;
    std::vector<TextLine> lines_;
    std::vector<GlyphQuad> quads_;
    float width_ = 0, height_ = 0;
    bool brokeInsideWord_ = false;
    // Working lists of a run, per code point, kept for the next rebuild.
    std::vector<float> advance_;
    std::vector<const GlyphInfo*> glyph_;
    std::vector<GlyphQuad> fills_;
};

}  // namespace eng
