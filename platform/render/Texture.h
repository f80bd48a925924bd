#pragma once
// A picture in memory that the renderer uploads on demand: RGBA8, or coverage (one byte a pixel,
// drawn as white with that alpha: the glyph atlas's pages). Create one, copy pixel blocks into
// it, then Apply() so the next frame draws the new pixels; Apply(block) re-sends that block only. PNG files load through
// Resources::Load<Texture>(path) once RegisterRenderLoaders() has run. Hold textures by
// shared_ptr: the GPU copy is dropped a few frames after the last holder lets go.
#include <cstdint>
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace eng {

enum class TextureFormat { Rgba8, Coverage8 };

// A block of pixels (x, y from the bottom-left, width, height).
struct TextureBlock {
    int x = 0, y = 0, w = 0, h = 0;
};

class Texture {
public:
    // --- creating ---
    // A texture of the given size in pixels, transparent black. Sizes are clamped to at least 1.
    Texture(int width, int height, TextureFormat format = TextureFormat::Rgba8);
    static std::shared_ptr<Texture> Create(int width, int height, TextureFormat format = TextureFormat::Rgba8) {
        return std::make_shared<Texture>(width, height, format);
    }
    // Decodes a PNG file; nullptr and `error` (naming the path) when it cannot.
    static std::shared_ptr<Texture> LoadPng(const std::string& path, std::string& error);
    // The block (x, y, w, h) of `source` as a texture with the same filtering and alpha mode:
    // `source` itself, shared and not copied, when the block is all of it; else a copy of the
    // block's pixels. nullptr when the block is empty or reaches outside the texture.
    static std::shared_ptr<Texture> Block(const std::shared_ptr<Texture>& source, int x, int y, int w, int h);

    // --- size ---
    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    int bytesPerPixel() const { return format_ == TextureFormat::Coverage8 ? 1 : 4; }

    // --- pixels: rows bottom-up (Unity's order), bytesPerPixel() each (RGBA, or coverage) ---
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Copies a block of w x h pixels (RGBA8, rows bottom-up) to (x, y); the part outside the
    // texture is clipped. A coverage texture keeps the alpha.
    void SetPixels(int x, int y, int w, int h, const uint8_t* rgba);
    // Copies w x h coverage bytes to (x, y) of a coverage texture: the first row goes to y, the
    // next `pitch` bytes further on (a negative pitch walks rows upward). Clipped like SetPixels.
    void SetCoverage(int x, int y, int w, int h, const uint8_t* coverage, ptrdiff_t pitch);
    // The block (x, y, w, h) as RGBA8 rows bottom-up, clipped to the texture (missing pixels zero).
    std::vector<uint8_t> GetPixels(int x, int y, int w, int h) const;
    void SetPixel(int x, int y, Color c);
    Color GetPixel(int x, int y) const;
    // Publishes the pixel edits: the renderer uploads on the next frame.
    void Apply();
    // Publishes edits inside `block` only: the renderer's copy is mended there.
    void Apply(TextureBlock block);
    // What changed since the renderer's copy of `version`: an empty block when nothing did, the
    // block holding every edit, or nullopt when the whole picture must go again.
    std::optional<TextureBlock> ChangedSince(uint64_t version) const;

    // --- how the pixels are meant ---
    // True when colour is already multiplied by alpha. Straight-alpha pictures are premultiplied
    // when uploaded so filtering leaves no dark fringes.
    bool premultipliedAlpha() const { return premultiplied_; }
    void SetPremultipliedAlpha(bool on) {
        premultiplied_ = on;
        Apply();
    }
    // Bilinear filtering (true) or nearest.
    bool smooth() const { return smooth_; }
    void SetSmooth(bool on) {
        smooth_ = on;
        Apply();
    }

    // --- identity for the renderer's cache ---
    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }

private:
    // The last block edits, each with the version it made; older ones are forgotten.
    struct Change {
        uint64_t version;
        TextureBlock block;
    };
    static constexpr int kChangesKept = 8;

    int width_, height_;
    TextureFormat format_;
    std::vector<uint8_t> pixels_;
    uint64_t id_;
    uint64_t version_ = 1;
    uint64_t wholeVersion_ = 1;  // the last version that changed more than blocks
    std::array<Change, kChangesKept> changes_{};
    int changeCount_ = 0;
    bool premultiplied_ = false;
    bool smooth_ = true;
};

}  // namespace eng
