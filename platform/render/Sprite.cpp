#include "platform/render/Sprite.h"

#include <algorithm>
#include <cmath>

namespace eng {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture) {
    Rect rect{0, 0, texture ? float(texture->width()) : 0.0f, texture ? float(texture->height()) : 0.0f};
    return Create(std::move(texture), rect);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot, Vec4 border) {
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = std::move(texture);
    sprite->rect = rect;
    sprite->pivot = pivot;
    sprite->border = border;
    return sprite;
}

Rect Sprite::uvRect() const {
    if (!texture) return {0, 0, 1, 1};
    const float w = float(texture->width()), h = float(texture->height());
    return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

std::shared_ptr<Sprite> Sprite::CreateRounded(int size, float radius) {
    auto tex = Texture::Create(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float cx = std::clamp(x + 0.5f, radius, size - radius);
            const float cy = std::clamp(y + 0.5f, radius, size - radius);
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) - radius;
            tex->SetPixel(x, y, {1, 1, 1, std::clamp(0.5f - d, 0.0f, 1.0f)});
        }
    tex->Apply();
    const float b = radius + 2;
    return Create(tex, {0, 0, float(size), float(size)}, {0.5f, 0.5f}, {b, b, b, b});
}

}  // namespace eng
