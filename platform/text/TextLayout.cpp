/*
 * Turns UTF-8 text into lines, a size and textured quads. The public entry points all lead to Run,
 * which decodes the text, fetches an advance per code point from the Font, breaks lines, measures
 * the block and, if quads are wanted, places each glyph. Lines and the per-code-point lists share
 * indices into text_, so they hold only until the next run. Font::Raster is called only in the
 * quad stage, which is why measuring leaves the atlas alone.
 */
#include "platform/text/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/text/TextLayout_internal.h"
#include "platform/text/Utf8.h"

namespace eng {
namespace text_internal {

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0; }

// The first range also holds full-width punctuation such as U+3002, so being CJK alone doesn't
// permit a break.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

bool IsNoStart(char32_t c) {
    static constexpr std::u32string_view kSet =
        U"）］｝〕〉》」』】〙〗〟｠»’”、。，．：；！？‐゠–〜…・ー"
        U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ"
        U")]}.,!?:;%";
    return kSet.find(c) != std::u32string_view::npos;
}

bool IsNoEnd(char32_t c) {
    static constexpr std::u32string_view kSet = U"（［｛〔〈《「『【〘〖〝｟«‘“([{";
    return kSet.find(c) != std::u32string_view::npos;
}

}  // namespace text_internal

using namespace text_internal;

namespace {

// May a line break before text[i] (with text[i-1] ending the previous line)?
bool BreakBefore(const std::u32string& text, size_t i) {
    if (i == 0 || i >= text.size()) return false;
    const char32_t prev = text[i - 1], cur = text[i];
    if (IsSpace(cur)) return false;  // spaces stay at the end of the line they follow
    if (IsSpace(prev)) return true;
    // Must come before the CJK test, which would otherwise allow a break between an ideograph and
    // the full stop after it. The space test above wins over this one, so a closing mark that
    // follows a space may start a line.
    if (IsNoStart(cur) || IsNoEnd(prev)) return false;
    return IsCjk(prev) || IsCjk(cur);
}

}  // namespace

TextLayout TextLayout::Build(Font& font, std::string_view utf8, const TextSettings& s) {
    TextLayout out;
    out.Run(font, utf8, s, true);
    return out;
}

TextLayout TextLayout::Measure(Font& font, std::string_view utf8, const TextSettings& s) {
    TextLayout out;
    out.Run(font, utf8, s, false);
    return out;
}

void TextLayout::Rebuild(Font& font, std::string_view utf8, const TextSettings& s) { Run(font, utf8, s, true); }

void TextLayout::Remeasure(Font& font, std::string_view utf8, const TextSettings& s) { Run(font, utf8, s, false); }

// Throws std::out_of_range for a bad line. Spaces trimmed from the line's end are missing from the
// result.
std::string TextLayout::LineText(size_t line) const {
    const TextLine& l = lines_.at(line);
    return Utf8::Encode(std::u32string_view(text_).substr(l.begin, l.end - l.begin));
}

// Clears the results first but keeps the vectors' capacity, so a layout can be run again and again
// with few allocations.
void TextLayout::Run(Font& font, std::string_view utf8, const TextSettings& s, bool makeQuads) {
    Utf8::Decode(utf8, text_);
    lines_.clear();
    quads_.clear();
    width_ = height_ = 0;
    brokeInsideWord_ = false;
    const std::u32string& text = text_;
    const float fs = std::max(0.0f, s.fontSize);

    // Pen advance of each code point, kerning with its left neighbour folded in.
    std::vector<float>& advance = advance_;
    std::vector<const GlyphInfo*>& glyph = glyph_;
    advance.assign(text.size(), 0.0f);
    glyph.assign(text.size(), nullptr);
    for (size_t i = 0; i < text.size(); ++i) {
        // A tab is measured and drawn as one space, while text_ keeps the tab.
        const char32_t c = text[i] == '\t' ? U' ' : text[i];
        // Line-end characters keep a null glyph and zero advance, so they get no quad and no
        // kerning with the character after them.
        if (c == '\n' || c == '\r') continue;
        // The pointer stays valid while further glyphs are cached, because the Font's map doesn't
        // move its elements.
        glyph[i] = &font.Glyph(c);
        advance[i] = glyph[i]->advanceEm * fs;
        if (i > 0 && glyph[i - 1]) advance[i] += font.KerningEm(*glyph[i - 1], *glyph[i]) * fs;
    }

    // Width of [b, e) without trailing spaces.
    auto lineWidth = [&](size_t b, size_t e) {
        while (e > b && IsSpace(text[e - 1])) --e;
        float w = 0;
        for (size_t i = b; i < e; ++i) w += advance[i];
        return std::pair{e, w};
    };
    auto pushLine = [&](size_t b, size_t e) {
        auto [end, w] = lineWidth(b, e);
        lines_.push_back({b, end, w});
    };

    const bool wrap = s.wrapWidth > 0;
    size_t start = 0;
    size_t lastBreak = 0;   // latest allowed break inside the current line; 0 = none
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            // The newline belongs to no line. Two in a row give an empty line with begin equal to
            // end and width 0.
            pushLine(start, i);
            start = i + 1;
            lastBreak = 0;
            continue;
        }
        if (text[i] == '\r') continue;
        if (i > start && BreakBefore(text, i)) lastBreak = i;
        // Spaces may hang past the edge without forcing a break. Requiring i > start leaves at
        // least one character on each line, however narrow the box. The small tolerance keeps a
        // line that exactly fills the width from breaking through float rounding.
        const bool overflow = wrap && !IsSpace(text[i]) && i > start &&
                              lineWidth(start, i + 1).second > s.wrapWidth + 1e-3f;
        if (overflow) {
            // Break at the last opportunity; a word wider than the line breaks where it must.
            size_t at = lastBreak > start ? lastBreak : i;
            // Breaking at i counts as inside a word only if no break was allowed there; between
            // two ideographs, for example, it's an ordinary break.
            brokeInsideWord_ = brokeInsideWord_ || (at == i && !BreakBefore(text, i));
            pushLine(start, at);
            start = at;
            while (start < i && IsSpace(text[start])) ++start;
            lastBreak = 0;
            for (size_t k = start + 1; k <= i; ++k)
                if (BreakBefore(text, k)) lastBreak = k;
        }
    }
    // Runs even for empty text or after a final newline, so there is always at least one line and
    // n - 1 below cannot wrap around.
    pushLine(start, text.size());

    const float asc = font.ascenderEm() * fs, desc = font.descenderEm() * fs;
    const float step = font.lineHeightEm() * fs * s.lineSpacing;
    const size_t n = lines_.size();
    for (const TextLine& l : lines_) width_ = std::max(width_, l.width);
    // With size 40, ascender 0.8, descender -0.2, line height 1.2 and spacing 1, three lines take
    // 40 + 2 * 48 = 136 units.
    height_ = (asc - desc) + step * static_cast<float>(n - 1);
    if (!makeQuads) return;

    // First baseline, from the vertical alignment of the text block in the box.
    float top = s.boxHeight;
    if (s.vertical == VerticalAlign::Middle) top = (s.boxHeight + height_) * 0.5f;
    if (s.vertical == VerticalAlign::Bottom) top = height_;
    const float firstBaseline = top - asc;

    const int raster = Font::RasterSizeFor(fs * s.pixelsPerUnit);
    // Converts raster pixels back to layout units, so the raster size affects sharpness but not
    // layout. Size 40 at 1.3 pixels per unit needs 52 pixels, takes raster size 56, and each
    // raster pixel is 40 / 56, about 0.71 units.
    const float unitsPerPx = fs / static_cast<float>(raster);
    const int outlinePx = s.outlineWidth > 0
                              ? std::max(1, static_cast<int>(std::lround(s.outlineWidth / unitsPerPx)))
                              : 0;
    // Stays right even if Raster opens new pages below, since all pages have the same size.
    const float inv = 1.0f / static_cast<float>(font.atlas().pageSize());

    std::vector<GlyphQuad>& fills = fills_;
    fills.clear();
    for (size_t li = 0; li < n; ++li) {
        const TextLine& l = lines_[li];
        float x = 0;
        // A line wider than the box gets a negative x and sticks out equally on both sides; with a
        // box width of 0 it's centred on x = 0.
        if (s.horizontal == HorizontalAlign::Center) x = (s.boxWidth - l.width) * 0.5f;
        if (s.horizontal == HorizontalAlign::Right) x = s.boxWidth - l.width;
        const float baseline = firstBaseline - step * static_cast<float>(li);
        for (size_t i = l.begin; i < l.end; ++i) {
            if (!glyph[i]) continue;
            // Pass 0 makes the outline quad and pass 1 the fill; without an outline the loop
            // starts at 1.
            for (int pass = (outlinePx > 0 ? 0 : 1); pass < 2; ++pass) {
                const RasterGlyph& r = font.Raster(*glyph[i], raster, pass == 0 ? outlinePx : 0);
                // Skips only the quad, so the pen still moves on past a space.
                if (r.empty) continue;
                GlyphQuad q;
                q.x0 = x + r.left * unitsPerPx;
                // The raster offset reaches the rectangle's top edge, so y1 comes first and y0
                // lies below it. The atlas padding is part of both the quad and its UVs, which
                // keeps them matched.
                q.y1 = baseline + r.top * unitsPerPx;
                q.x1 = q.x0 + r.rect.width * unitsPerPx;
                q.y0 = q.y1 - r.rect.height * unitsPerPx;
                q.u0 = r.rect.x * inv;
                q.v0 = r.rect.y * inv;
                q.u1 = (r.rect.x + r.rect.width) * inv;
                q.v1 = (r.rect.y + r.rect.height) * inv;
                q.page = r.rect.page;
                q.outline = pass == 0;
                (pass == 0 ? quads_ : fills).push_back(q);
            }
            x += advance[i];
        }
    }
    // Outlines first, so no outline covers a neighbour's fill.
    quads_.insert(quads_.end(), fills.begin(), fills.end());
}

}  // namespace eng
