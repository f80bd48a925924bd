#pragma once
// A chain of font faces read with FreeType, with one glyph atlas. Each code point is drawn by
// the first face in the chain that has it (Comfortaa Bold for Latin and Cyrillic, then the CJK
// face); glyphs are rasterised on first use at a few pixel sizes, optionally outlined.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/text/GlyphAtlas.h"

namespace eng {

// Where a code point comes from and how far it moves the pen, in ems (size-independent).
struct GlyphInfo {
    int face = 0;             // index in the chain
    uint32_t glyphIndex = 0;  // 0: the face's missing-glyph box
    float advanceEm = 0;
};

// A glyph in the atlas at one raster size. Offsets are in raster pixels from the pen on the
// baseline to the top-left of the rectangle (which includes the atlas padding), y up.
struct RasterGlyph {
    bool empty = true;  // nothing to draw (a space, or the atlas refused it)
    AtlasRect rect;
    float left = 0, top = 0;
};

class Font {
public:
    // --- opening ---
    // Faces in fallback order; "path" or "path#index" for a face inside a collection.
    // nullptr and `error` naming the file when a face cannot be read.
    static std::shared_ptr<Font> Open(const std::vector<std::string>& faceFiles, std::string& error);
    // The game's face chain from the system font folders, opened once and shared. Logs an
    // error and returns nullptr when the font files are missing.
    static std::shared_ptr<Font> Default();
    static const std::vector<std::string>& DefaultFaceFiles();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // --- faces ---
    int faceCount() const;
    const std::string& FaceFamily(int face) const;
    // First face in the chain that has the code point; -1 when none has it.
    int FaceFor(char32_t codePoint) const;

    // --- metrics of the first face, in ems ---
    float ascenderEm() const { return ascenderEm_; }
    float descenderEm() const { return descenderEm_; }  // negative: below the baseline
    float lineHeightEm() const { return lineHeightEm_; }

    // --- glyphs (used by TextLayout) ---
    // Cached per code point. A code point no face has takes U+FFFD's glyph, else face 0's box.
    const GlyphInfo& Glyph(char32_t codePoint);
    // Pair adjustment in ems between two glyphs of the same face (0 across faces).
    float KerningEm(const GlyphInfo& left, const GlyphInfo& right);
    // Rasterises on first use. outlinePx > 0 gives the glyph grown by that stroke radius.
    const RasterGlyph& Raster(const GlyphInfo& glyph, int pixelSize, int outlinePx);
    // The raster size used for text that covers `pixels` screen pixels per em: a few buckets,
    // rounded up so that glyphs are scaled down (crisp), never up.
    static int RasterSizeFor(float pixels);

    GlyphAtlas& atlas() { return atlas_; }
    const GlyphAtlas& atlas() const { return atlas_; }

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl_;
    GlyphAtlas atlas_;
    float ascenderEm_ = 0.8f, descenderEm_ = -0.2f, lineHeightEm_ = 1.2f;
    std::unordered_map<char32_t, GlyphInfo> glyphs_;
    std::unordered_map<uint64_t, RasterGlyph> rasters_;
};

}  // namespace eng
