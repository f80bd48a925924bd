/*
 * Makes sprites over textures and applies the optional JSON that adjusts their geometry. The
 * Create functions store what they are given without checking it, while ReadSideFile tests its
 * values against the texture and the resulting rectangle before it assigns them. uvRect turns the
 * pixel rectangle into fractions of the texture's size. CreateRounded paints its own texture and
 * then goes through Create like the others.
 */
#include "platform/render/Sprite.h"

#include "platform/core/Json.h"

#include <algorithm>
#include <cmath>

namespace eng {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture) {
    // The size is read here because the move below empties the pointer. A null texture gives an
    // empty rectangle.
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

namespace {

// `count` finite numbers, or nullopt with `error` set.
std::optional<std::vector<float>> Numbers(const Json& value, const char* key, size_t count, std::string& error) {
    const std::string want = "\"" + std::string(key) + "\" must be " + std::to_string(count) + " numbers";
    if (!value.is_array() || value.size() != count) {
        error = want;
        return std::nullopt;
    }
    std::vector<float> out;
    for (const Json& n : value) {
        if (!n.is_number() || !std::isfinite(n.get<float>())) {
            error = want;
            return std::nullopt;
        }
        out.push_back(n.get<float>());
    }
    return out;
}

}  // namespace

bool Sprite::ReadSideFile(std::string_view text, std::string_view origin, std::string& error) {
    std::optional<Json> doc = ParseJson(text, origin, error);
    if (!doc) return false;
    auto fail = [&](const std::string& why) {
        error = std::string(origin) + ": " + why;
        return false;
    };
    if (!doc->is_object()) return fail("must be an object with \"rect\", \"pivot\" or \"border\"");
    for (const auto& item : doc->items())
        if (item.key() != "rect" && item.key() != "pivot" && item.key() != "border")
            return fail("unknown key \"" + item.key() + "\"");
    // Edits go to copies that start from the current values, so an absent key keeps its value and
    // a failure part way changes nothing.
    Rect r = rect;
    Vec2 p = pivot;
    Vec4 b = border;
    std::string why;
    if (auto it = doc->find("rect"); it != doc->end()) {
        auto n = Numbers(*it, "rect", 4, why);
        if (!n) return fail(why);
        r = {(*n)[0], (*n)[1], (*n)[2], (*n)[3]};
        // Without a texture the limit is the rectangle's own far edge, so only the sign and size
        // tests can refuse it.
        const float w = texture ? float(texture->width()) : r.x + r.width;
        const float h = texture ? float(texture->height()) : r.y + r.height;
        if (r.x < 0 || r.y < 0 || r.width <= 0 || r.height <= 0 || r.x + r.width > w || r.y + r.height > h)
            return fail("\"rect\" must lie inside the picture and have a size");
    }
    if (auto it = doc->find("pivot"); it != doc->end()) {
        auto n = Numbers(*it, "pivot", 2, why);
        if (!n) return fail(why);
        p = {(*n)[0], (*n)[1]};
    }
    // Comes after the rectangle because the fit test below uses `r`, also when only "rect" is
    // given: shrinking the width to 20 fails if the present border takes 12 on the left and 12 on
    // the right.
    if (auto it = doc->find("border"); it != doc->end()) {
        auto n = Numbers(*it, "border", 4, why);
        if (!n) return fail(why);
        b = {(*n)[0], (*n)[1], (*n)[2], (*n)[3]};
    }
    // A border as wide as the rectangle is a pill: it stretches across only.
    if (b.x < 0 || b.y < 0 || b.z < 0 || b.w < 0 || b.x + b.z > r.width || b.y + b.w > r.height)
        return fail("\"border\" must be 0 or more and fit inside the rectangle");
    rect = r;
    pivot = p;
    border = b;
    return true;
}

// A rectangle {32, 0, 32, 64} in a 128 x 64 texture gives {0.25, 0, 0.25, 1}.
Rect Sprite::uvRect() const {
    if (!texture) return {0, 0, 1, 1};
    const float w = float(texture->width()), h = float(texture->height());
    return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

std::shared_ptr<Sprite> Sprite::CreateRounded(int size, float radius) {
    auto tex = Texture::Create(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Nearest point of the inner square whose corners are the centres of the corner arcs.
            // `radius` must not exceed half of `size`, or the clamp's bounds cross.
            const float cx = std::clamp(x + 0.5f, radius, size - radius);
            const float cy = std::clamp(y + 0.5f, radius, size - radius);
            // Signed distance from the pixel's centre to the rounded outline, negative inside.
            // With size 32 and radius 8, pixel (0, 0) gives about 2.6 and pixel (0, 16) gives
            // -0.5.
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) - radius;
            // Distance becomes coverage over a band one pixel wide: -0.5 or less is opaque, 0 is
            // half, 0.5 or more is transparent.
            tex->SetPixel(x, y, {1, 1, 1, std::clamp(0.5f - d, 0.0f, 1.0f)});
        }
    tex->Apply();
    const float b = radius + 2;
    return Create(tex, {0, 0, float(size), float(size)}, {0.5f, 0.5f}, {b, b, b, b});
}

}  // namespace eng
