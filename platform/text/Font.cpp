/*
 * Opens a chain of FreeType faces and turns code points into metrics in ems and bitmaps in the
 * atlas. Glyph picks the face and caches the advance; the GlyphInfo it returns then goes to
 * KerningEm and Raster, which use its indices as they are, so it must come from the same Font.
 * Both caches keep their entries as long as the Font lives. No lock guards them or the FreeType
 * faces, so calls on one Font must not overlap between threads.
 */
#include "platform/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/log/Log.h"

namespace eng {

// Owns the raw FreeType handles. Entry i of faces and of families describes the same face, and i
// is the number GlyphInfo::face holds.
struct Font::Impl {
    FT_Library library = nullptr;
    FT_Stroker stroker = nullptr;
    std::vector<FT_Face> faces;
    std::vector<std::string> families;
    int currentSize = 0;
    // Starts at -1, which equals no glyph's face, so the first Raster call sets a size.
    int currentFace = -1;

    // FT_Done_FreeType also destroys faces still open, so closing them after it would free them
    // twice. The stroker goes before the library too, since it lives in the library's memory. The
    // null checks cover an Open that stopped early.
    ~Impl() {
        for (FT_Face f : faces) FT_Done_Face(f);
        if (stroker) FT_Stroker_Done(stroker);
        if (library) FT_Done_FreeType(library);
    }
};

// Needs at least one face, which Open ensures by refusing an empty list.
Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
    FT_Face f = impl_->faces[0];
    const float upem = static_cast<float>(f->units_per_EM);
    ascenderEm_ = f->ascender / upem;
    descenderEm_ = f->descender / upem;
    // The descender is negative, so the subtraction adds its depth. With 1000 units per em,
    // ascender 800, descender -200 and height 900, the line height is max(0.9, 1.0) = 1.0, so
    // lines at normal spacing don't overlap.
    lineHeightEm_ = std::max(f->height / upem, ascenderEm_ - descenderEm_);
}

Font::~Font() = default;

std::shared_ptr<Font> Font::Open(const std::vector<std::string>& faceFiles, std::string& error) {
    if (faceFiles.empty()) {
        error = "no font faces given";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    if (FT_Init_FreeType(&impl->library) != 0) {
        error = "FreeType could not start";
        return nullptr;
    }
    FT_Stroker_New(impl->library, &impl->stroker);
    for (const std::string& spec : faceFiles) {
        std::string path = spec;
        long index = 0;
        // Splits at the last '#': "a.ttc#2" gives path "a.ttc" and index 2. Without digits after
        // the '#', strtol gives index 0.
        if (auto hash = spec.rfind('#'); hash != std::string::npos) {
            path = spec.substr(0, hash);
            index = std::strtol(spec.c_str() + hash + 1, nullptr, 10);
        }
        FT_Face face = nullptr;
        // One bad face fails the whole chain; impl then closes the faces opened before it.
        // Bitmap-only faces are refused because metrics and strokes need outlines.
        if (FT_New_Face(impl->library, path.c_str(), index, &face) != 0 || !FT_IS_SCALABLE(face)) {
            if (face) FT_Done_Face(face);
            error = "cannot read font face " + spec;
            return nullptr;
        }
        impl->faces.push_back(face);
        impl->families.push_back(face->family_name ? face->family_name : path);
    }
    return std::shared_ptr<Font>(new Font(std::move(impl)));
}

const std::vector<std::string>& Font::DefaultFaceFiles() {
    // The browser's page packs the same faces, the CJK one cut down to the characters the game's
    // texts use (tools/web/package.py).
#ifdef __EMSCRIPTEN__
    static const std::vector<std::string> files = {
        "/fonts/Comfortaa-Bold.ttf",
        "/fonts/wqy-microhei-game.ttf",
    };
#else
    static const std::vector<std::string> files = {
        "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc#0",
    };
#endif
    return files;
}

std::shared_ptr<Font> Font::Default() {
    static std::once_flag once;
    static std::shared_ptr<Font> font;
    // The lambda returns normally even when Open fails, so a failure is final: later calls return
    // nullptr without another try or log line.
    std::call_once(once, [] {
        std::string error;
        font = Open(DefaultFaceFiles(), error);
        if (!font) Log::Error("Font: " + error);
    });
    return font;
}

int Font::faceCount() const { return static_cast<int>(impl_->faces.size()); }

// at() throws std::out_of_range for a bad index, including the -1 that FaceFor can return.
const std::string& Font::FaceFamily(int face) const { return impl_->families.at(face); }

int Font::FaceFor(char32_t cp) const {
    for (int i = 0; i < faceCount(); ++i)
        if (FT_Get_Char_Index(impl_->faces[i], cp) != 0) return i;
    return -1;
}

const GlyphInfo& Font::Glyph(char32_t cp) {
    if (auto it = glyphs_.find(cp); it != glyphs_.end()) return it->second;
    GlyphInfo g;
    g.face = FaceFor(cp);
    // In a face found this way, cp itself has index 0, so the lookup below falls through to
    // U+FFFD's glyph. If no face has that either, index 0 of face 0 remains.
    if (g.face < 0) g.face = FaceFor(0xFFFD);
    if (g.face < 0) g.face = 0;
    FT_Face face = impl_->faces[g.face];
    g.glyphIndex = FT_Get_Char_Index(face, cp);
    if (g.glyphIndex == 0) g.glyphIndex = FT_Get_Char_Index(face, 0xFFFD);
    // NO_SCALE yields the advance in font units: 600 in a face of 1000 units per em becomes 0.6.
    // If loading fails, the advance stays 0.
    if (FT_Load_Glyph(face, g.glyphIndex, FT_LOAD_NO_SCALE) == 0)
        g.advanceEm = face->glyph->advance.x / static_cast<float>(face->units_per_EM);
    // References to unordered_map elements survive rehashing, so callers may hold this one while
    // more glyphs are added.
    return glyphs_.emplace(cp, g).first->second;
}

float Font::KerningEm(const GlyphInfo& a, const GlyphInfo& b) {
    if (a.face != b.face) return 0;
    FT_Face face = impl_->faces[a.face];
    if (!FT_HAS_KERNING(face)) return 0;
    FT_Vector k{};
    if (FT_Get_Kerning(face, a.glyphIndex, b.glyphIndex, FT_KERNING_UNSCALED, &k) != 0) return 0;
    return k.x / static_cast<float>(face->units_per_EM);
}

int Font::RasterSizeFor(float pixels) {
    // Rounds up to a whole pixel, then to a multiple of 8 or 16: 16.2 becomes 17 and then 24, and
    // 70 becomes 80. Above 160 the answer is 192. Fewer sizes mean fewer copies of a glyph in the
    // atlas.
    const int px = static_cast<int>(std::ceil(std::max(1.0f, pixels)));
    if (px <= 16) return 16;
    if (px <= 64) return (px + 7) / 8 * 8;
    if (px <= 160) return (px + 15) / 16 * 16;
    return 192;
}

const RasterGlyph& Font::Raster(const GlyphInfo& glyph, int pixelSize, int outlinePx) {
    // Packs the request into separate bit ranges: outline from bit 0, size from bit 8, glyph index
    // from bit 24, face from bit 56.
    const uint64_t key = (static_cast<uint64_t>(glyph.face) << 56) ^
                         (static_cast<uint64_t>(glyph.glyphIndex) << 24) ^
                         (static_cast<uint64_t>(pixelSize & 0xFFF) << 8) ^
                         static_cast<uint64_t>(outlinePx & 0xFF);
    if (auto it = rasters_.find(key); it != rasters_.end()) return it->second;
    // The entry goes in before any work, so a glyph that fails to load or fit stays cached as
    // empty and isn't tried again.
    RasterGlyph& out = rasters_[key];

    FT_Face face = impl_->faces[glyph.face];
    if (impl_->currentFace != glyph.face || impl_->currentSize != pixelSize) {
        // Sizes are per face in FreeType; remember only the last to skip redundant calls.
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
        impl_->currentFace = glyph.face;
        impl_->currentSize = pixelSize;
    }
    // Unhinted so that the bitmap lines up with the unhinted advances the layout uses.
    if (FT_Load_Glyph(face, glyph.glyphIndex, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return out;

    FT_Glyph ftGlyph = nullptr;
    if (FT_Get_Glyph(face->glyph, &ftGlyph) != 0) return out;
    if (outlinePx > 0 && ftGlyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        // The stroker takes its radius in 1/64 pixel: an outline of 3 pixels is passed as 192.
        FT_Stroker_Set(impl_->stroker, outlinePx * 64, FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);
        FT_Glyph_Stroke(&ftGlyph, impl_->stroker, 1);
    }
    // The last argument lets FreeType free the outline and put the bitmap glyph in ftGlyph, so the
    // cast is valid only on success.
    if (FT_Glyph_To_Bitmap(&ftGlyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
        auto* bmp = reinterpret_cast<FT_BitmapGlyph>(ftGlyph);
        const FT_Bitmap& b = bmp->bitmap;
        if (b.width > 0 && b.rows > 0 && b.pixel_mode == FT_PIXEL_MODE_GRAY) {
            constexpr int kPadding = 1;
            if (auto r = atlas_.Insert(static_cast<int>(b.width), static_cast<int>(b.rows), b.buffer,
                                       b.pitch, kPadding)) {
                out.empty = false;
                out.rect = *r;
                // The rectangle starts one padding pixel left of and above the bitmap: bitmap
                // offsets 2 and 30 become 1 and 31.
                out.left = static_cast<float>(bmp->left - kPadding);
                out.top = static_cast<float>(bmp->top + kPadding);
            } else {
                Log::Warning("Font: glyph too large for the atlas at " + std::to_string(pixelSize) + " px");
            }
        }
    }
    // Frees whichever glyph ftGlyph holds now, the bitmap or, after a failed render, the one
    // before it.
    FT_Done_Glyph(ftGlyph);
    return out;
}

}  // namespace eng
