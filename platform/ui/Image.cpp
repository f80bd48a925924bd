#include "platform/ui/Image.h"

#include <array>
#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace eng {

HEAP_COMPONENT(Image);

void Image::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r.Field("sprite", &Image::sprite);
    r.Field("spritePath", &Image::sprite);
    // Not "type": a template names the component type under that key.
    r.Field("imageType", &Image::type);
    r.Field("preserveAspect", &Image::preserveAspect);
    r.Field("fillCenter", &Image::fillCenter);
    r.Field("fillMethod", &Image::fillMethod);
    r.Field("fillOrigin", &Image::fillOrigin);
    r.Field("fillClockwise", &Image::fillClockwise);
    r.Field("fillAmount", &Image::fillAmount);
}

Vec2 Image::NativeSize() const { return sprite ? sprite.asset->rect.size() : Vec2{0.0f}; }

void Image::SetNativeSize() {
    if (!sprite) return;
    RectTransform* rt = rectTransform();
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, sprite.asset->rect.width);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, sprite.asset->rect.height);
}

void Image::PopulateMesh(UiMesh& mesh) {
    Rect r = rectTransform()->rect();
    const Rect uv = sprite ? sprite.asset->uvRect() : Rect{0, 0, 1, 1};
    mesh.SetTexture(sprite ? sprite.asset->texture : nullptr);
    if (preserveAspect && sprite && type != ImageType::Sliced && sprite.asset->rect.height > 0 && r.height > 0) {
        const float aspect = sprite.asset->rect.width / sprite.asset->rect.height;
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r.x += (r.width - w) * rectTransform()->pivot().x;
            r.width = w;
        } else {
            const float h = r.width / aspect;
            r.y += (r.height - h) * rectTransform()->pivot().y;
            r.height = h;
        }
    }
    switch (type) {
        case ImageType::Simple: Simple(mesh, r, uv); break;
        case ImageType::Sliced:
            if (sprite && sprite.asset->border != Vec4{0.0f}) Sliced(mesh, r, uv);
            else Simple(mesh, r, uv);
            break;
        case ImageType::Filled: Filled(mesh, r, uv); break;
    }
}

void Image::Simple(UiMesh& mesh, Rect r, Rect uv) { mesh.AddRect(r, uv, color); }

void Image::Sliced(UiMesh& mesh, Rect r, Rect uv) {
    // Border in canvas units (one sprite pixel per unit), shrunk evenly when the rectangle is
    // smaller than the two borders together.
    Vec4 b = sprite.asset->border;  // left, bottom, right, top
    const float sx = b.x + b.z > r.width && b.x + b.z > 0 ? r.width / (b.x + b.z) : 1.0f;
    const float sy = b.y + b.w > r.height && b.y + b.w > 0 ? r.height / (b.y + b.w) : 1.0f;
    const Vec2 px{uv.width / sprite.asset->rect.width, uv.height / sprite.asset->rect.height};  // uv per pixel
    const std::array<float, 4> xs{r.xMin(), r.xMin() + b.x * sx, r.xMax() - b.z * sx, r.xMax()};
    const std::array<float, 4> ys{r.yMin(), r.yMin() + b.y * sy, r.yMax() - b.w * sy, r.yMax()};
    const std::array<float, 4> us{uv.xMin(), uv.xMin() + b.x * px.x, uv.xMax() - b.z * px.x, uv.xMax()};
    const std::array<float, 4> vs{uv.yMin(), uv.yMin() + b.y * px.y, uv.yMax() - b.w * px.y, uv.yMax()};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            if (x == 1 && y == 1 && !fillCenter) continue;
            if (xs[x + 1] - xs[x] <= 0 || ys[y + 1] - ys[y] <= 0) continue;
            mesh.AddRect({xs[x], ys[y], xs[x + 1] - xs[x], ys[y + 1] - ys[y]},
                         {us[x], vs[y], us[x + 1] - us[x], vs[y + 1] - vs[y]}, color);
        }
}

void Image::Filled(UiMesh& mesh, Rect r, Rect uv) {
    const float amount = Mathf::Clamp01(fillAmount);
    if (amount <= 0) return;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        const bool horizontal = fillMethod == FillMethod::Horizontal;
        const bool fromMax = fillOrigin == 1;  // Right or Top
        Rect p = r, t = uv;
        if (horizontal) {
            p.width *= amount;
            t.width *= amount;
            if (fromMax) p.x = r.xMax() - p.width, t.x = uv.xMax() - t.width;
        } else {
            p.height *= amount;
            t.height *= amount;
            if (fromMax) p.y = r.yMax() - p.height, t.y = uv.yMax() - t.height;
        }
        mesh.AddRect(p, t, color);
        return;
    }
    // Radial: a fan from the centre, swept in the rectangle's normalised square so that an
    // eighth of the fill reaches a corner whatever the aspect, as Unity draws it.
    auto at = [&](Vec2 n) {  // n in [-1, 1]^2 to a vertex
        const Vec2 f = n * 0.5f + 0.5f;
        return UiVertex{{r.x + f.x * r.width, r.y + f.y * r.height}, {uv.x + f.x * uv.width, uv.y + f.y * uv.height}, color};
    };
    auto edge = [](float deg) {  // the square's boundary point in direction deg
        const float a = deg * Mathf::kDeg2Rad;
        const Vec2 d{std::cos(a), std::sin(a)};
        return d / std::max(std::fabs(d.x), std::fabs(d.y));
    };
    static constexpr float kOriginAngle[4] = {-90, 0, 90, 180};  // Bottom, Right, Top, Left
    const float start = kOriginAngle[std::clamp(fillOrigin, 0, 3)];
    const float dir = fillClockwise ? -1.0f : 1.0f;
    const float sweep = 360.0f * amount;

    const uint32_t centre = mesh.AddVertex(at({0, 0}));
    uint32_t prev = mesh.AddVertex(at(edge(start)));
    // Corners sit at 45 + 90k degrees; step through those inside the sweep, then the end.
    float travelled = 0;
    while (travelled < sweep) {
        const float angle = start + dir * travelled;
        // Distance to the next corner in the sweep direction.
        float m = std::fmod((angle - 45.0f) * dir, 90.0f);
        if (m < 0) m += 90.0f;
        float toCorner = 90.0f - m;
        if (toCorner < 1e-4f) toCorner = 90.0f;
        const float stepTo = std::min(sweep, travelled + toCorner);
        const uint32_t next = mesh.AddVertex(at(edge(start + dir * stepTo)));
        // Counter-clockwise triangles either way.
        if (fillClockwise) mesh.AddTriangle(centre, next, prev);
        else mesh.AddTriangle(centre, prev, next);
        prev = next;
        travelled = stepTo;
    }
}

}  // namespace eng
