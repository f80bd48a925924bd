#pragma once
// A sprite (or a plain colour) drawn in the element's rectangle: simple (optionally keeping the
// sprite's aspect), nine-sliced by the sprite's border, or filled part-way: horizontally,
// vertically or radially over 360 degrees from an origin, by `fillAmount` in [0, 1].
#include <memory>
#include <string>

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
    void Awake() override;

    // --- the picture ---
    std::shared_ptr<Sprite> sprite;  // nullptr: a plain colour rectangle
    // Resource path loaded into `sprite` at Awake when no sprite is set (templates use this).
    std::string spritePath;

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
