// The cut-out mask: a plain image without a hole, a frame of eight triangles around the hole,
// and no rebuild for a hole that moved by less than the tolerance.
#include <gtest/gtest.h>

#include <cmath>

#include <optional>

#include <memory>

#include "game/screens/HollowOutMask.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiMesh.h"

namespace GameMain::Runtime {
namespace {

// A full-screen mask and a target that is its child, so the target's local position is also its
// place in the mask's own coordinates.
class HollowOutMaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The world comes first because the scene objects below are created in it; the raw
        // pointers kept here are good only until TearDown resets it.
        world_ = std::make_unique<eng::World>();
        eng::SceneObject* root = eng::SceneObject::Create("Mask");
        mask = root->AddComponent<HollowOutMask>();
        mask->rectTransform()->SetSizeDelta({1080.0f, 1920.0f});
        mask->color = eng::Color{0.0f, 0.0f, 0.0f, 0.62f};
        eng::SceneObject* marker = eng::SceneObject::Create("Target", &root->transform());
        target = marker->AddComponent<eng::RectTransform>();
        target->SetSizeDelta({200.0f, 100.0f});
        // The target is 200 x 100 with its centre at (100, 50), so its corners in mask coordinates
        // are (0, 0) and (200, 100). The tests below rely on these round numbers.
        marker->transform().SetLocalPosition({100.0f, 50.0f, 0.0f});
    }
    void TearDown() override { world_.reset(); }

    std::unique_ptr<eng::World> world_;
    HollowOutMask* mask = nullptr;
    eng::RectTransform* target = nullptr;
};

TEST_F(HollowOutMaskTest, WithoutTargetDrawsAsPlainImage) {
    eng::SceneObject* plainObject = eng::SceneObject::Create("Plain");
    // A real Image with the same size and colour supplies the expected mesh, so the test holds no
    // vertex numbers of its own.
    auto* plain = plainObject->AddComponent<eng::Image>();
    plain->rectTransform()->SetSizeDelta({1080.0f, 1920.0f});
    plain->color = mask->color;
    eng::UiMesh expected, got;
    plain->BuildMesh(expected);
    mask->BuildMesh(got);
    EXPECT_FALSE(mask->HasHole());
    ASSERT_EQ(got.vertices.size(), expected.vertices.size());
    for (size_t i = 0; i < got.vertices.size(); ++i) EXPECT_EQ(got.vertices[i].position, expected.vertices[i].position);
    EXPECT_EQ(got.indices, expected.indices);

    // A hole taken away again leaves the plain image.
    mask->SetTarget(target);
    // A null target must take the hole away and not keep the last one. The mesh is built into the
    // same object as before, so old hole vertices left in it would show in the count.
    mask->SetTarget(nullptr);
    mask->BuildMesh(got);
    EXPECT_FALSE(mask->HasHole());
    EXPECT_EQ(got.vertices.size(), expected.vertices.size());
}

// The mask's colour at `p`: interpolated in the triangle that holds it; nullopt where no triangle
// does (the hole).
std::optional<eng::Color> CoverAt(const eng::UiMesh& mesh, eng::Vec2 p) {
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const eng::UiVertex& a = mesh.vertices[mesh.indices[t]];
        const eng::UiVertex& b = mesh.vertices[mesh.indices[t + 1]];
        const eng::UiVertex& c = mesh.vertices[mesh.indices[t + 2]];
        // Both edges and the point are taken relative to corner a, so that p = a + u * v0 + v * v1
        // can be solved for u and v.
        const eng::Vec2 v0 = b.position - a.position, v1 = c.position - a.position, v2 = p - a.position;
        // Twice the signed area of the triangle. Dividing by it keeps the sign right for either
        // winding.
        const float d = v0.x * v1.y - v1.x * v0.y;
        // A triangle with almost no area covers nothing, and dividing by its area would blow up.
        if (std::abs(d) < 1e-6f) continue;
        const float u = (v2.x * v1.y - v1.x * v2.y) / d, v = (v0.x * v2.y - v2.x * v0.y) / d;
        // The point is inside when u and v are not negative and add up to at most 1. The small
        // margin keeps a point on an edge shared by two triangles from falling between them.
        if (u < -1e-4f || v < -1e-4f || u + v > 1.0f + 1e-4f) continue;
        // Weights the corners by 1 - u - v, u and v: at u = v = 0 the result is a's value, at u =
        // 1 it is b's. The first triangle that holds the point decides the colour.
        const auto mix = [&](float x, float y, float z) { return x + u * (y - x) + v * (z - x); };
        return eng::Color{mix(a.color.r, b.color.r, c.color.r), mix(a.color.g, b.color.g, c.color.g),
                          mix(a.color.b, b.color.b, c.color.b), mix(a.color.a, b.color.a, c.color.a)};
    }
    return std::nullopt;
}

TEST_F(HollowOutMaskTest, TheHoleIsRoundedAndSoftWithAGlowAtItsRimAndTheRestIsDark) {
    mask->SetTarget(target);
    EXPECT_NEAR(mask->targetMin().x, 0.0f, 1e-3f);
    EXPECT_NEAR(mask->targetMin().y, 0.0f, 1e-3f);
    EXPECT_NEAR(mask->targetMax().x, 200.0f, 1e-3f);
    EXPECT_NEAR(mask->targetMax().y, 100.0f, 1e-3f);
    eng::UiMesh mesh;
    mask->BuildMesh(mesh);
    // Vertex colours pass through 8 bits: 0.62 * 255 is 158.1, stored as 158, which reads back as
    // about 0.6196. Comparing with 0.62 itself would use up nearly half of the tolerance below.
    const float full = 158.0f / 255.0f;  // 0.62 as an 8-bit channel

    EXPECT_FALSE(CoverAt(mesh, {100, 50})) << "the middle of the hole is open";
    EXPECT_FALSE(CoverAt(mesh, {30, 50})) << "so is the hole beside its rounded corners";
    // Two units in from the left and top edges of the target. A sharp-cornered hole would leave
    // this point open.
    const std::optional<eng::Color> corner = CoverAt(mesh, {2, 98});
    ASSERT_TRUE(corner) << "a rounded corner takes the target's sharp corner in";
    EXPECT_GT(corner->a, 0.0f);
    const std::optional<eng::Color> rim = CoverAt(mesh, {100, 100 + HollowOutMask::kGlowWidth});
    ASSERT_TRUE(rim);
    // Red must clearly exceed blue, since the plain mask is black and has the two equal.
    EXPECT_GT(rim->r, rim->b + 0.3f) << "a warm glow just outside the rim";
    EXPECT_LT(rim->a, full);
    // Two points at opposite corners of the screen, two well away from the hole, and two just one
    // unit past the feather below and to the right of it.
    for (eng::Vec2 p : {eng::Vec2{-540, 960}, eng::Vec2{539, -959}, eng::Vec2{100, 300}, eng::Vec2{-200, 50},
                        eng::Vec2{100, -HollowOutMask::kFeather - 1}, eng::Vec2{200 + HollowOutMask::kFeather + 1, 50}}) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        const std::optional<eng::Color> c = CoverAt(mesh, p);
        ASSERT_TRUE(c) << "past the feather the screen is dark";
        EXPECT_NEAR(c->a, full, 1e-3f);
    }
}

TEST_F(HollowOutMaskTest, RebuildsOnlyForARealMove) {
    mask->SetTarget(target);
    // Copies of the corners as first set; each case shifts from these and goes back to them.
    const eng::Vec3 low = mask->targetMin(), high = mask->targetMax();
    struct Case {
        const char* what;
        eng::Vec3 shift;
        bool rebuilds;
    };
    // At x = 200 a shift of 5e-6 is smaller than half a float step and is lost, so the low corner
    // near 0 is the one that really tests the tolerance. 0.01 survives at both corners.
    for (const Case& c : {Case{"the same corners", eng::Vec3{0.0f}, false},
                          Case{"within the tolerance", eng::Vec3{5e-6f, 0.0f, 0.0f}, false},
                          Case{"a real move", eng::Vec3{0.01f, 0.0f, 0.0f}, true}}) {
        SCOPED_TRACE(c.what);
        // Read afresh for each case, because going back to the first corners after a real move can
        // itself cause a rebuild.
        const int before = mask->rebuildCount();
        mask->_SetTarget(low + c.shift, high + c.shift);
        EXPECT_EQ(mask->rebuildCount() - before, c.rebuilds ? 1 : 0);
        mask->_SetTarget(low, high);
    }
    // A refresh nobody asked for changes nothing.
    target->transform().SetLocalPosition({300.0f, 0.0f, 0.0f});
    // The target has moved to x = 300, which would put its left edge at 200. The view must still
    // hold the old edge at 0 and must not have been rebuilt.
    const int before = mask->rebuildCount();
    mask->_RefreshView();
    EXPECT_EQ(mask->rebuildCount(), before);
    EXPECT_NEAR(mask->targetMin().x, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace GameMain::Runtime
