/*
 * Keeps pictures in memory as bottom-up rows and tracks which parts changed, so that a renderer
 * can refresh its own copy cheaply. The pixel writers touch only the byte buffer; a change becomes
 * visible to ChangedSince once one of the Apply overloads raises the version. Apply() marks the
 * whole picture, while Apply(block) adds to a short history that ChangedSince merges into one
 * rectangle. A reader therefore remembers the version it last copied and passes it back.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/render/StbImage_internal.h"

namespace eng {
namespace {
// Atomic, so textures created on different threads still get distinct ids.
std::atomic<uint64_t> gNextTextureId{1};

// Adding 0.5 rounds to nearest instead of truncating: 0.5 gives 127.5 + 0.5 = 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

// The buffer size is computed from the members, not the arguments, so width_, height_ and format_
// must stay declared before pixels_.
Texture::Texture(int width, int height, TextureFormat format)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      format_(format),
      pixels_(size_t(width_) * size_t(height_) * size_t(bytesPerPixel()), 0),
      id_(gNextTextureId++) {}

std::shared_ptr<Texture> Texture::LoadPng(const std::string& path, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // Files store rows top-down; textures keep them bottom-up like the GL and Unity.
    std::vector<uint8_t> data = StbLoadRgba(path, w, h, channels, error);
    if (data.empty()) return nullptr;
    auto texture = std::make_shared<Texture>(w, h);
    const size_t row = size_t(w) * 4;
    // Flips the rows: with h = 3, file row 0 lands in texture row 2 and file row 2 in row 0.
    for (int y = 0; y < h; ++y) {
        std::memcpy(&texture->pixels_[size_t(h - 1 - y) * row], &data[size_t(y) * row], row);
    }
    return texture;
}

std::shared_ptr<Texture> Texture::Block(const std::shared_ptr<Texture>& source, int x, int y, int w, int h) {
    // The sums are widened to 64 bits so that a large x + w cannot wrap and pass the bounds test.
    if (!source || w <= 0 || h <= 0 || x < 0 || y < 0 ||
        int64_t(x) + w > source->width_ || int64_t(y) + h > source->height_)
        return nullptr;
    // The caller shares the pixels here, so later edits through either pointer show in both; a
    // smaller block is independent of its source.
    if (x == 0 && y == 0 && w == source->width_ && h == source->height_) return source;
    auto block = std::make_shared<Texture>(w, h, source->format_);
    const size_t bpp = size_t(source->bytesPerPixel()), row = size_t(w) * bpp;
    for (int ty = 0; ty < h; ++ty)
        std::memcpy(&block->pixels_[size_t(ty) * row], &source->pixels_[(size_t(y + ty) * size_t(source->width_) + size_t(x)) * bpp], row);
    block->premultiplied_ = source->premultiplied_;
    block->smooth_ = source->smooth_;
    return block;
}

void Texture::SetPixels(int x, int y, int w, int h, const uint8_t* rgba) {
    if (!rgba || w <= 0 || h <= 0) return;
    // Clips to the texture: x = -2 with w = 5 leaves columns 0 to 2, and the source is then read
    // from its column 2.
    const int x0 = std::max(x, 0), x1 = std::min(x + w, width_);
    const int y0 = std::max(y, 0), y1 = std::min(y + h, height_);
    if (x0 >= x1 || y0 >= y1) return;
    for (int ty = y0; ty < y1; ++ty) {
        // The source stride stays the unclipped w, since clipping doesn't change how the caller's
        // rows are laid out.
        const uint8_t* src = rgba + (size_t(ty - y) * size_t(w) + size_t(x0 - x)) * 4;
        uint8_t* dst = &pixels_[(size_t(ty) * size_t(width_) + size_t(x0)) * size_t(bytesPerPixel())];
        if (format_ == TextureFormat::Coverage8) {
            for (int i = 0; i < x1 - x0; ++i) dst[i] = src[i * 4 + 3];
        } else {
            std::memcpy(dst, src, size_t(x1 - x0) * 4);
        }
    }
}

void Texture::SetCoverage(int x, int y, int w, int h, const uint8_t* coverage, ptrdiff_t pitch) {
    if (format_ != TextureFormat::Coverage8 || !coverage || w <= 0 || h <= 0) return;
    const int x0 = std::max(x, 0), x1 = std::min(x + w, width_);
    const int y0 = std::max(y, 0), y1 = std::min(y + h, height_);
    // With a negative pitch, `coverage` must point at the row meant for y, which is then the last
    // one in memory.
    for (int ty = y0; ty < y1 && x0 < x1; ++ty)
        std::memcpy(&pixels_[size_t(ty) * size_t(width_) + size_t(x0)], coverage + (ty - y) * pitch + (x0 - x), size_t(x1 - x0));
}

std::vector<uint8_t> Texture::GetPixels(int x, int y, int w, int h) const {
    // Sized for the requested block, not the clipped one, so the caller can index it by w and h
    // even where it overhangs the texture.
    std::vector<uint8_t> out(size_t(std::max(w, 0)) * size_t(std::max(h, 0)) * 4, 0);
    const int x0 = std::max(x, 0), x1 = std::min(x + w, width_);
    const int y0 = std::max(y, 0), y1 = std::min(y + h, height_);
    for (int ty = y0; ty < y1 && x0 < x1; ++ty) {
        uint8_t* dst = &out[(size_t(ty - y) * size_t(w) + size_t(x0 - x)) * 4];
        if (format_ == TextureFormat::Coverage8) {
            const uint8_t* src = &pixels_[size_t(ty) * size_t(width_) + size_t(x0)];
            for (int i = 0; i < x1 - x0; ++i) {
                dst[i * 4 + 0] = dst[i * 4 + 1] = dst[i * 4 + 2] = 255;
                dst[i * 4 + 3] = src[i];
            }
        } else {
            std::memcpy(dst, &pixels_[(size_t(ty) * size_t(width_) + size_t(x0)) * 4], size_t(x1 - x0) * 4);
        }
    }
    return out;
}

void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * size_t(bytesPerPixel())];
    if (format_ == TextureFormat::Coverage8) {
        p[0] = ToByte(c.a);
        return;
    }
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

Color Texture::GetPixel(int x, int y) const {
    // Reads outside take the nearest edge pixel, whereas SetPixel ignores writes outside.
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * size_t(bytesPerPixel())];
    if (format_ == TextureFormat::Coverage8) return {1.0f, 1.0f, 1.0f, p[0] / 255.0f};
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// A whole update covers every earlier block edit, so the history can be dropped.
void Texture::Apply() {
    wholeVersion_ = ++version_;
    changeCount_ = 0;
}

void Texture::Apply(TextureBlock block) {
    const int x0 = std::max(block.x, 0), x1 = std::min(block.x + block.w, width_);
    const int y0 = std::max(block.y, 0), y1 = std::min(block.y + block.h, height_);
    if (x0 >= x1 || y0 >= y1) return;
    // When full, the oldest edit is shifted out, keeping changes_ in ascending version order with
    // the oldest at index 0; ChangedSince relies on that.
    if (changeCount_ == kChangesKept) {
        std::move(changes_.begin() + 1, changes_.end(), changes_.begin());
        --changeCount_;
    }
    changes_[size_t(changeCount_++)] = {++version_, {x0, y0, x1 - x0, y1 - y0}};
}

std::optional<TextureBlock> Texture::ChangedSince(uint64_t version) const {
    if (version == version_) return TextureBlock{};
    // Every version after `version` must be one of the block edits still kept.
    if (version < wholeVersion_ || version > version_ || changeCount_ == 0 || changes_[0].version > version + 1)
        return std::nullopt;
    // Starts as an inside-out box so that the first newer edit sets all four sides. The result is
    // a bounding box: 2 x 2 edits at (0, 0) and (10, 10) give one 12 x 12 block.
    int x0 = width_, y0 = height_, x1 = 0, y1 = 0;
    for (int i = 0; i < changeCount_; ++i) {
        const Change& c = changes_[size_t(i)];
        if (c.version <= version) continue;
        x0 = std::min(x0, c.block.x);
        y0 = std::min(y0, c.block.y);
        x1 = std::max(x1, c.block.x + c.block.w);
        y1 = std::max(y1, c.block.y + c.block.h);
    }
    return TextureBlock{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace eng
