/*
 * Follows single items through their life: the scales OnInit gives them, then picking, merging,
 * growing, exploding, undoing and falling out of view. The scale tests make their own items with
 * Template, because they need a mesh of known size. The animation tests start level 1, mostly let
 * the heap settle for two seconds, call a method on an item and step game time to moments before
 * and after an expected end. The order of those steps matters, since each check holds at its own
 * point on the clock.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "BoardFixture.h"
#include "platform/mesh/Mesh.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Highlighter.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace board_test {
namespace {

// Each of the low three bits of i picks a side on one axis, so i = 5 (binary 101) is the corner at
// +x, -y, +z. The eight corners give the mesh its size; a single triangle is enough for the
// indices.
std::shared_ptr<eng::Mesh> Cube(float side) {
    auto mesh = std::make_shared<eng::Mesh>();
    for (int i = 0; i < 8; ++i)
        mesh->vertices.push_back(eng::Vertex{Vec3((i & 1) ? side / 2 : -side / 2, (i & 2) ? side / 2 : -side / 2,
                                                  (i & 4) ? side / 2 : -side / 2)});
    mesh->indices = {0, 1, 2};
    mesh->MarkChanged();
    return mesh;
}

// A side of 0 gives a mesh without vertices, the case of a template that has no size to measure.
InitialObjectItem* Template(float side) {
    eng::SceneObject* object = eng::SceneObject::Create("Tiny");
    object->AddComponent<eng::MeshFilter>()->SetSharedMesh(side > 0 ? Cube(side) : std::make_shared<eng::Mesh>());
    object->AddComponent<eng::MeshRenderer>();
    return object->AddComponent<InitialObjectItem>();
}

TEST(SizeNormalisation, ASmallTemplateGrowsAtMostHalfPerCallAndTheFactorsCompound) {
    BoardFixture f;
    InitialObjectItem* item = Template(0.3f);
    // The scales a new item starts from, on which the expected values below are built.
    float init = 0.8f, tray = 0.7f;
    for (int call = 0; call < 3; ++call) {
        // Read before OnInit, which changes the local scale: each call measures the item as the
        // previous call left it.
        const float side = 0.3f * item->transform().localScale().x;
        // At scale 1 the side is 0.3 and 0.18 / 0.027 is about 6.7, capped to 5, so k = 0.5 and
        // InitScale goes from 0.8 to 1.2. The next call sees side 0.36, k is about 0.386 and
        // InitScale reaches about 1.66.
        const float k = std::min(0.18f / (side * side * side), 5.0f) / 10.0f;
        init *= 1 + k;
        tray *= 1 + k;
        item->OnInit("ballTiny", Vec3(0.0f));
        EXPECT_NEAR(item->InitScale, init, 1e-4f) << call;
        EXPECT_NEAR(item->minScale, tray, 1e-4f) << call;
        EXPECT_EQ(item->transform().localScale(), Vec3(item->InitScale));
    }
    EXPECT_GT(item->InitScale, 0.8f * 1.5f);  // more than one call's worth
    EXPECT_EQ(item->ModelName(), "ballTiny");

    InitialObjectItem* empty = Template(0.0f);
    empty->OnInit("ballEmpty", Vec3(0.0f));
    // With no volume the growth stops at its cap: 0.8 * 1.5 = 1.2.
    EXPECT_NEAR(empty->InitScale, 1.2f, 1e-5f);
}

TEST(SizeNormalisation, ALargeItemTakesTheFixedScalesWhateverItsTemplateSaid) {
    BoardFixture f;
    InitialObjectItem* item = Template(1.0f);
    // Scales that no rule would produce, so that the check can tell whether they were overwritten.
    item->InitScale = 3.0f;
    item->minScale = 0.1f;
    item->transform().SetLocalScale(Vec3(1.0f));
    // Repeated because small items compound from call to call; a large one must end at the same
    // fixed scales however often it is set up.
    for (int call = 0; call < 3; ++call) item->OnInit("carBig", Vec3(0.0f));
    EXPECT_FLOAT_EQ(item->InitScale, 1.2f);
    EXPECT_FLOAT_EQ(item->minScale, 0.6f);
}

TEST(ItemAnimation, APickShrinksFliesAndEndsAfterHalfASecondWithItsColliderOff) {
    BoardFixture f;
    f.Start(1);
    f.Seconds(2.0f);
    InitialObjectItem* item = f.Residue().front();
    const Vec3 target{0.0f, 2.0f, -5.0f};
    int ended = 0;
    item->PointUp(target, [&ended] { ++ended; });
    EXPECT_FALSE(item->GetComponent<eng::MeshCollider>()->enabled());
    // The outline may fade out or already be gone; both are accepted.
    EXPECT_TRUE(item->highlight()->isFading() || !item->highlight()->isOn());
    // The flight is over by 0.35 s but the callback is not due yet; at 0.55 s it must have run
    // exactly once.
    f.Seconds(0.35f);
    EXPECT_LT(glm::distance(item->transform().position(), target), 1e-3f);
    EXPECT_EQ(ended, 0);
    f.Seconds(0.2f);
    EXPECT_EQ(ended, 1);
    EXPECT_NEAR(item->transform().localScale().x, item->minScale, 1e-3f);
}

TEST(ItemAnimation, MergeGrowthAndExplosionEachTakeTheItemOutOfTheLevelAndDestroyIt) {
    BoardFixture f;
    f.Start(1);
    f.Frames(1);
    auto items = f.Residue();
    const size_t live = f.board->AllObjectItems.size();
    // Held as Refs because all three are destroyed during the test, and a raw pointer could not be
    // asked whether its object is gone.
    eng::Ref<InitialObjectItem> merged = items[0], grown = items[1], exploded = items[2];
    merged->MergoModel({0, 3, 0}, nullptr);
    grown->Mgnify();
    exploded->ExplodeModel();
    // The explosion acts at once: item and list entry are gone before a frame has passed.
    EXPECT_FALSE(exploded);
    EXPECT_EQ(f.board->AllObjectItems.size(), live - 1);
    f.Seconds(0.25f);
    EXPECT_EQ(f.board->AllObjectItems.size(), live - 2);  // the growth ended at 0.2 s
    EXPECT_TRUE(grown);                                    // gone 0.1 s later
    // Now 0.4 s in: the grown item is destroyed, and the merged one has left both the scene and
    // the list.
    f.Seconds(0.15f);
    EXPECT_FALSE(grown);
    EXPECT_FALSE(merged);
    EXPECT_EQ(f.board->AllObjectItems.size(), live - 3);
}

TEST(ItemAnimation, TheUndoRisesOverTheGatherPointAtItsBoardSizeAndFallsWithPhysicsBackOn) {
    BoardFixture f;
    f.Start(1);
    f.Seconds(2.0f);
    InitialObjectItem* item = f.Residue().front();
    item->PointUp({0, 2, -5}, nullptr);
    // Lets the half-second pick finish, so the undo starts from rest at the picked size.
    f.Seconds(0.6f);
    const float y0 = item->transform().position().y;
    item->OnRepealClick();
    // Sampled just as the rise ends; later the item would be falling and no longer about 2 units
    // above y0.
    f.Seconds(0.61f);
    const Vec3 gather = f.board->GatherPoint();
    EXPECT_NEAR(item->transform().position().x, gather.x, 0.05f);
    EXPECT_NEAR(item->transform().position().z, gather.z, 0.05f);
    EXPECT_NEAR(item->transform().position().y, y0 + 2.0f, 0.2f);
    EXPECT_EQ(item->transform().localScale(), Vec3(item->InitScale));
    EXPECT_TRUE(item->GetComponent<eng::MeshCollider>()->enabled());
    EXPECT_TRUE(item->body()->useGravity());
}

TEST(ItemAnimation, AnItemThatLeftEveryCamerasViewDropsInAgainOverTheMiddleOfTheBox) {
    BoardFixture f;
    f.Start(1);
    f.Seconds(2.0f);
    InitialObjectItem* item = f.Residue().front();
    item->transform().SetPosition({40.0f, -30.0f, 0.0f});
    // A downward speed is set so that the check can show it is cleared, not merely never there.
    item->body()->SetVelocity({0, -5, 0});
    f.Frames(1);  // drawn by nobody at the end of this frame: back over the middle, at rest
    EXPECT_EQ(item->transform().position(), f.board->GatherPoint());
    EXPECT_EQ(item->body()->velocity(), Vec3(0.0f));
}

TEST(ItemAnimation, OverAHeapTallerThanTheGatherPointALeavingItemComesBackAboveTheHeapNotIntoIt) {
    BoardFixture f;
    f.Start(1);
    f.Seconds(2.0f);
    std::vector<InitialObjectItem*> items = f.Residue();
    ASSERT_GE(items.size(), 2u);
    // The heap's top item, held two units over the gather point.
    InitialObjectItem* top = items[1];
    const Vec3 gather = f.board->GatherPoint();
    // Without gravity and speed the item stays where it is put, and the heap's top is known when
    // the other item returns.
    top->body()->SetUseGravity(false);
    top->body()->SetVelocity(Vec3(0.0f));
    top->transform().SetPosition(gather + Vec3(0.0f, 2.0f, 0.0f));
    InitialObjectItem* item = items[0];
    item->transform().SetPosition({40.0f, -30.0f, 0.0f});
    f.Frames(1);
    const eng::Bounds heapTop = top->GetComponent<eng::MeshRenderer>()->bounds();
    const eng::Bounds back = item->GetComponent<eng::MeshRenderer>()->bounds();
    EXPECT_FLOAT_EQ(item->transform().position().x, gather.x);
    EXPECT_FLOAT_EQ(item->transform().position().z, gather.z);
    // Compares the returned item's lowest point with the heap's highest, so the gap must lie
    // between 0 and 0.5 units whatever the sizes of the two models.
    EXPECT_GT(back.min().y, heapTop.max().y) << "it would start inside the heap";
    EXPECT_LT(back.min().y, heapTop.max().y + 0.5f) << "it drops onto the heap, not from far above";
}

}  // namespace
}  // namespace board_test
