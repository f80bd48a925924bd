/*
 * Checks the shape of the meshes an Image builds for filled and sliced sprites, with no rendering.
 * A test sets the fill or border properties, calls Build, and measures the resulting triangles
 * with Area or Extent. Build refills one mesh kept in the fixture, so a reference from an earlier
 * call shows the newest result.
 */
#include "UiFixture.h"
#include "platform/render/Texture.h"

using namespace ui_test;

namespace {

float Area(const UiMesh& m) {
    float a = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vec2 p = m.vertices[m.indices[i]].position, q = m.vertices[m.indices[i + 1]].position,
                   r = m.vertices[m.indices[i + 2]].position;
        // Half the absolute cross product of two sides is a triangle's area, so winding does not
        // matter. Overlapping triangles would be counted twice, which lets the radial test notice
        // them.
        a += 0.5f * std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y));
    }
    return a;
}

Rect Extent(const UiMesh& m) {
    // The bounds start inside out so that the first vertex replaces both. A mesh without vertices
    // keeps them that way and gives a negative size, so use this only on meshes with something in
    // them.
    Vec2 lo{1e9f}, hi{-1e9f};
    for (const UiVertex& v : m.vertices) lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

struct FillFixture : UiFixture {
    Image* image;
    UiMesh mesh;
    FillFixture() {
        // 200 x 100, pivot in the centre: local x in [-100, 100], y in [-50, 50].
        RectTransform* rt = Element(canvasObject->transform(), "Fill", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                    {0, 0}, {200, 100});
        image = rt->gameObject()->AddComponent<Image>();
        image->SetSprite(Sprite::Create(Texture::Create(8, 8)));
        image->type = ImageType::Filled;
    }
    const UiMesh& Build() {
        image->BuildMesh(mesh);
        return mesh;
    }
};

}  // namespace

TEST(ImageFill, HorizontalAndVerticalFillsCoverTheAmountFromTheirOrigin) {
    FillFixture f;
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        Rect extent;
    };
    // Origin 0 fills from the left or the bottom, origin 1 from the right or the top. A quarter of
    // 200 from the right is 50 wide and starts at x = 50; a tenth of 100 from the top is 10 high
    // and starts at y = 40.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, 0.25f, {-100, -50, 50, 100}},
        {FillMethod::Horizontal, 1, 0.25f, {50, -50, 50, 100}},
        {FillMethod::Vertical, 0, 0.5f, {-100, -50, 200, 50}},
        {FillMethod::Vertical, 1, 0.1f, {-100, 40, 200, 10}},
        {FillMethod::Horizontal, 0, 2.0f, {-100, -50, 200, 100}},  // clamped
    };
    for (const Case& c : cases) {
        f.image->fillMethod = c.method;
        f.image->fillOrigin = c.origin;
        f.image->fillAmount = c.amount;
        const Rect e = Extent(f.Build());
        EXPECT_NEAR(e.x, c.extent.x, 1e-3f);
        EXPECT_NEAR(e.y, c.extent.y, 1e-3f);
        EXPECT_NEAR(e.width, c.extent.width, 1e-3f);
        EXPECT_NEAR(e.height, c.extent.height, 1e-3f);
    }
    // The UVs are cut with the rectangle: a quarter fill shows the left quarter of the sprite.
    f.image->fillMethod = FillMethod::Horizontal;
    f.image->fillOrigin = 0;
    f.image->fillAmount = 0.25f;
    float maxU = 0;
    for (const UiVertex& v : f.Build().vertices) maxU = std::max(maxU, v.uv.x);
    // Squeezing the whole sprite into the filled part would leave the largest u at 1.
    EXPECT_NEAR(maxU, 0.25f, 1e-5f);
}

TEST(ImageFill, RadialFillCoversItsShareOfTheRectangle) {
    FillFixture f;
    f.image->fillMethod = FillMethod::Radial360;
    for (float amount : {0.0f, 0.125f, 0.25f, 0.3f, 0.5f, 0.9f, 1.0f}) {
        for (int origin = 0; origin < 4; ++origin) {
            f.image->fillAmount = amount;
            f.image->fillOrigin = origin;
            const float area = Area(f.Build());
            // Angles are measured in the rectangle's unit square, so whole eighths are exact shares.
            if (amount == 0.125f || amount == 0.25f || amount == 0.5f || amount == 0.0f || amount == 1.0f)
                EXPECT_NEAR(area, 20000 * amount, 1.0f) << amount << " origin " << origin;
            else
                EXPECT_GT(area, 0) << amount;
        }
    }
}

TEST(ImageFill, ClockwiseFromTheBottomSweepsToTheLeftFirst) {
    FillFixture f;
    f.image->fillMethod = FillMethod::Radial360;
    f.image->fillOrigin = static_cast<int>(Origin360::Bottom);
    f.image->fillAmount = 0.25f;
    f.image->fillClockwise = true;
    // The quarter clockwise from the bottom is the lower left one, x from -100 to 0 and y up to 0.
    // Counter-clockwise it is mirrored to x from 0 to 100.
    Rect e = Extent(f.Build());
    EXPECT_NEAR(e.xMin(), -100, 1e-3f);
    EXPECT_NEAR(e.xMax(), 0, 1e-3f);
    EXPECT_NEAR(e.yMax(), 0, 1e-3f);
    f.image->fillClockwise = false;
    e = Extent(f.Build());
    EXPECT_NEAR(e.xMin(), 0, 1e-3f);
    EXPECT_NEAR(e.xMax(), 100, 1e-3f);
}

TEST(ImageSliced, BordersKeepTheirSizeAndShrinkWhenTheRectangleIsSmaller) {
    FillFixture f;
    f.image->type = ImageType::Sliced;
    f.image->SetSprite(Sprite::Create(Texture::Create(64, 64), {0, 0, 64, 64}, {0.5f, 0.5f}, {20, 20, 20, 20}));
    const UiMesh& m = f.Build();
    // Nine patches of two triangles each, with three indices per triangle, make 54.
    EXPECT_EQ(m.indices.size(), 9u * 6u);
    std::vector<float> xs;
    for (const UiVertex& v : m.vertices) xs.push_back(v.position.x);
    EXPECT_NE(std::find(xs.begin(), xs.end(), -80.0f), xs.end());  // the left border stays 20 wide
    // Two borders of 20 need 40 but only 30 is there. They must shrink, so that no vertex goes
    // beyond half the width, 15.
    f.image->rectTransform()->SetSizeDelta({30, 100});  // narrower than both borders
    const UiMesh& small = f.Build();
    for (const UiVertex& v : small.vertices) EXPECT_LE(std::fabs(v.position.x), 15.0f + 1e-3f);
}
