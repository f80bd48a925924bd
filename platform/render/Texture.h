#pragma once
// An RGBA8 picture in memory that the renderer uploads on demand. Create one, copy pixel blocks
// into it, then Apply() so the next frame draws the new pixels. PNG files load through
// Resources::Load<Texture>(path) once RegisterRenderLoaders() has run. Hold textures by
// shared_ptr: the GPU copy is dropped a few frames after the last holder lets go.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace eng {

class Texture {
public:
    // --- creating ---
    // A texture of the given size in pixels, transparent black. Sizes are clamped to at least 1.
    Texture(int width, int height);
    static std::shared_ptr<Texture> Create(int width, int height) { return std::make_shared<Texture>(width, height); }
    // Decodes a PNG file; nullptr and `error` (naming the path) when it cannot.
    static std::shared_ptr<Texture> LoadPng(const std::string& path, std::string& error);
    // The block (x, y, w, h) of `source` as a texture with the same filtering and alpha mode:
    // `source` itself, shared and not copied, when the block is all of it; else a copy of the
    // block's pixels. nullptr when the block is empty or reaches outside the texture.
    static std::shared_ptr<Texture> Block(const std::shared_ptr<Texture>& source, int x, int y, int w, int h);

    // --- size ---
    int width() const { return width_; }
    int height() const { return height_; }

    // --- pixels: rows bottom-up (Unity's order), 4 bytes per pixel, RGBA ---
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Copies a block of w x h pixels (RGBA8, rows bottom-up) to (x, y); the part outside the
    // texture is clipped.
    void SetPixels(int x, int y, int w, int h, const uint8_t* rgba);
    // The block (x, y, w, h) as RGBA8 rows bottom-up, clipped to the texture (missing pixels zero).
    std::vector<uint8_t> GetPixels(int x, int y, int w, int h) const;
    void SetPixel(int x, int y, Color c);
    Color GetPixel(int x, int y) const;
    // Publishes the pixel edits: the renderer uploads on the next frame.
    void Apply() { ++version_; }

    // --- how the pixels are meant ---
    // True when colour is already multiplied by alpha. Straight-alpha pictures are premultiplied
    // when uploaded so filtering leaves no dark fringes.
    bool premultipliedAlpha() const { return premultiplied_; }
    void SetPremultipliedAlpha(bool on) { premultiplied_ = on; ++version_; }
    // Bilinear filtering (true) or nearest.
    bool smooth() const { return smooth_; }
    void SetSmooth(bool on) { smooth_ = on; ++version_; }

    // --- identity for the renderer's cache ---
    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }

private:
    int width_, height_;
    std::vector<uint8_t> pixels_;
    uint64_t id_;
    uint64_t version_ = 1;
    bool premultiplied_ = false;
    bool smooth_ = true;
};

}  // namespace eng
