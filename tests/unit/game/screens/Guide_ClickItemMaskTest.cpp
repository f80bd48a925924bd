// The cut-out mask: a plain image without a hole, a frame of eight triangles around the hole,
// and no rebuild for a hole that moved by less than the tolerance.
#include <gtest/gtest.h>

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

// A 1080 by 1920 mask with a 200 by 100 target centred at (100, 50). The target is a child of the
// mask, so its local position is also its position in the mask's coordinates.
class HollowOutMaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The world comes before the scene objects that live in it. The raw pointers mask and
        // target own nothing and must not be used after TearDown resets the world.
        world_ = std::make_unique<eng::World>();
        eng::SceneObject* root = eng::SceneObject::Create("Mask");
        mask = root->AddComponent<HollowOutMask>();
        mask->rectTransform()->SetSizeDelta({1080.0f, 1920.0f});
        mask->color = eng::Color{0.0f, 0.0f, 0.0f, 0.62f};
        eng::SceneObject* marker = eng::SceneObject::Create("Target", &root->transform());
        target = marker->AddComponent<eng::RectTransform>();
        target->SetSizeDelta({200.0f, 100.0f});
        marker->transform().SetLocalPosition({100.0f, 50.0f, 0.0f});
    }
    void TearDown() override { world_.reset(); }

    std::unique_ptr<eng::World> world_;
    HollowOutMask* mask = nullptr;
    eng::RectTransform* target = nullptr;
};

TEST_F(HollowOutMaskTest, WithoutTargetDrawsAsPlainImage) {
    eng::SceneObject* plainObject = eng::SceneObject::Create("Plain");
    auto* plain = plainObject->AddComponent<eng::Image>();
    plain->rectTransform()->SetSizeDelta({1080.0f, 1920.0f});
    plain->color = mask->color;
    // The reference is an ordinary image of the same size and colour, so the comparison needs no
    // fixed vertex values.
    eng::UiMesh expected, got;
    plain->BuildMesh(expected);
    mask->BuildMesh(got);
    EXPECT_FALSE(mask->HasHole());
    ASSERT_EQ(got.vertices.size(), expected.vertices.size());
    for (size_t i = 0; i < got.vertices.size(); ++i) EXPECT_EQ(got.vertices[i].position, expected.vertices[i].position);
    EXPECT_EQ(got.indices, expected.indices);

    // A hole taken away again leaves the plain image.
    mask->SetTarget(target);
    mask->SetTarget(nullptr);
    // The mesh still holds the first result; an equal count shows that BuildMesh replaces the
    // contents instead of adding to them.
    mask->BuildMesh(got);
    EXPECT_FALSE(mask->HasHole());
    EXPECT_EQ(got.vertices.size(), expected.vertices.size());
}

TEST_F(HollowOutMaskTest, HoleIsAFrameAroundTheTarget) {
    mask->SetTarget(target);
    // Centre minus and plus half the size: 100 - 100 = 0 and 50 - 50 = 0 for the low corner, 200
    // and 100 for the high one.
    EXPECT_NEAR(mask->targetMin().x, 0.0f, 1e-3f);
    EXPECT_NEAR(mask->targetMin().y, 0.0f, 1e-3f);
    EXPECT_NEAR(mask->targetMax().x, 200.0f, 1e-3f);
    EXPECT_NEAR(mask->targetMax().y, 100.0f, 1e-3f);

    eng::UiMesh mesh;
    mask->BuildMesh(mesh);
    // Vertices 0 to 3 are the mask's corners clockwise from the top left, at half its size.
    // Vertices 4 to 7 are the hole's corners in the same order, so corner i faces i + 4.
    const eng::Vec2 expected[8] = {{-540, 960}, {540, 960}, {540, -960}, {-540, -960},
                                   {0, 100},    {200, 100}, {200, 0},    {0, 0}};
    ASSERT_EQ(mesh.vertices.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(mesh.vertices[i].position.x, expected[i].x, 1e-3f);
        EXPECT_NEAR(mesh.vertices[i].position.y, expected[i].y, 1e-3f);
        // 0.62 * 255 is 158.1, stored as 158, so the alpha comes back slightly below 0.62.
        EXPECT_FLOAT_EQ(mesh.vertices[i].color.a, 158.0f / 255.0f) << "8-bit colour";
    }
    // Two triangles for each side, in the order top, right, bottom, left; the last pair wraps
    // round to vertices 0 and 4. No triangle joins three hole corners, which leaves the hole
    // empty.
    const std::vector<uint32_t> triangles = {4, 0, 1, 4, 1, 5, 5, 1, 2, 5, 2, 6, 6, 2, 3, 6, 3, 7, 7, 3, 0, 7, 0, 4};
    EXPECT_EQ(mesh.indices, triangles);
}

TEST_F(HollowOutMaskTest, RebuildsOnlyForARealMove) {
    mask->SetTarget(target);
    const eng::Vec3 low = mask->targetMin(), high = mask->targetMax();
    struct Case {
        const char* what;
        eng::Vec3 shift;
        bool rebuilds;
    };
    for (const Case& c : {Case{"the same corners", eng::Vec3{0.0f}, false},
                          Case{"within the tolerance", eng::Vec3{5e-6f, 0.0f, 0.0f}, false},
                          Case{"a real move", eng::Vec3{0.01f, 0.0f, 0.0f}, true}}) {
        SCOPED_TRACE(c.what);
        // Setting the target has already built the view, so only the difference counts.
        const int before = mask->rebuildCount();
        mask->_SetTarget(low + c.shift, high + c.shift);
        EXPECT_EQ(mask->rebuildCount() - before, c.rebuilds ? 1 : 0);
        // Puts the corners back so each case starts from the same place. After the real move this
        // is a move too, but it falls outside the counted span.
        mask->_SetTarget(low, high);
    }
    // A refresh nobody asked for changes nothing.
    target->transform().SetLocalPosition({300.0f, 0.0f, 0.0f});
    const int before = mask->rebuildCount();
    mask->_RefreshView();
    EXPECT_EQ(mask->rebuildCount(), before);
    // Had the refresh read the moved target, this would be 300 - 100 = 200.
    EXPECT_NEAR(mask->targetMin().x, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace GameMain::Runtime
