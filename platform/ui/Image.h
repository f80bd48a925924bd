#pragma once
// A sprite (or a plain colour) drawn in the element's rectangle: simple (optionally keeping the
// sprite's aspect), nine-sliced by the sprite's border, or filled part-way: horizontally,
// vertically or radially over 360 degrees from an origin, by `fillAmount` in [0, 1].
#include <memory>
#include <string>

#include "platform/core/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace eng {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// fillOrigin values per method, as in Unity.
enum class OriginHorizontal { Left = 0, Right = 1 };
enum class OriginVertical { Bottom = 0, Top = 1 };
enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

class Image : public Graphic {
public:
    static void Reflect(Reflector& r);

    // --- the picture ---
    // By resource path; empty: a plain colour rectangle. Templates write the path under
    // "sprite" or, the older name, "spritePath"; a path that does not load fails the template.
    AssetRef<Sprite> sprite;
    // A sprite made in code (no resource path).
    void SetSprite(std::shared_ptr<Sprite> s) { sprite = AssetRef<Sprite>{"", std::move(s)}; }
    const Sprite* spriteAsset() const { return sprite.asset.get(); }

    // --- how it covers the rectangle ---
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;  // Simple and Filled: the sprite's aspect, centred in the rectangle
    bool fillCenter = true;       // Sliced: draw the middle
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;           // OriginHorizontal, OriginVertical or Origin360
    bool fillClockwise = true;    // Radial360
    float fillAmount = 1;         // 0..1 (clamped when drawn)

    // --- sizing ---
    // The sprite's size in canvas units (one pixel per unit); zero without a sprite.
    Vec2 NativeSize() const;
    void SetNativeSize();

protected:
    void PopulateMesh(UiMesh& mesh) override;

private:
    void Simple(UiMesh& mesh, Rect r, Rect uv);
    void Sliced(UiMesh& mesh, Rect r, Rect uv);
    void Filled(UiMesh& mesh, Rect r, Rect uv);
};

}  // namespace eng
