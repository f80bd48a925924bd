#pragma once
// A picture cut from a texture: the pixel rectangle, the pivot and the nine-slice border the UI
// stretches around. Sprites load with Resources::Load<Sprite>(path): the whole PNG, centred pivot,
// and the rectangle, pivot and border of an optional "<path>.sprite.json" beside it
// ({"rect": [x, y, w, h], "pivot": [px, py], "border": [left, bottom, right, top]}).
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace eng {

struct Sprite {
    std::shared_ptr<Texture> texture;
    // Pixels in the texture, origin at its bottom left.
    Rect rect;
    // 0..1 across the rectangle; (0.5, 0.5) is the centre.
    Vec2 pivot{0.5f, 0.5f};
    // Nine-slice border in pixels: left, bottom, right, top. Zero means no slicing.
    Vec4 border{0.0f};

    // The whole texture as one sprite.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture);
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot = {0.5f, 0.5f},
                                          Vec4 border = Vec4{0.0f});
    // A white square of `size` pixels with anti-aliased round corners, nine-sliced at the corner
    // radius (a pill when the radius is half the size); tinted by the image colour that uses it.
    static std::shared_ptr<Sprite> CreateRounded(int size, float radius);

    // Reads the rectangle, pivot and border of a side file ("<path>.sprite.json" or "<path>.json"
    // beside the picture; every key optional). False, with `error` naming `origin`, for a key it
    // does not know, a value of the wrong shape, a rectangle outside the texture or a border
    // wider than the rectangle; the sprite is unchanged then.
    bool ReadSideFile(std::string_view text, std::string_view origin, std::string& error);

    // The rectangle inside the texture (no atlas packing here, so the same as `rect`).
    Rect textureRect() const { return rect; }
    // The rectangle in 0..1 texture coordinates.
    Rect uvRect() const;
};

}  // namespace eng
