// Convex mesh colliders: one hull per mesh shared by every instance, following the lossy scale.
#include "PhysicsFixture.h"

#include "platform/log/Log.h"
#include "platform/physics/FastHullShape_internal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace physics_test;

TEST(MeshCollider, TheHullOfOneMeshIsComputedOnceForManyBodies) {
    PhysicsFixture f;
    auto ball = BallMesh(200);
    auto cube = CubeMesh(Vec3(-0.5f), Vec3(0.5f));
    for (int i = 0; i < 20; ++i) f.Item("Ball", ball, {static_cast<float>(i) * 2, 0, 0});
    for (int i = 0; i < 5; ++i) f.Item("Cube", cube, {static_cast<float>(i) * 2, 5, 0});
    // The 25 bodies use two meshes, so there are two hulls: the count follows meshes, not
    // colliders.
    EXPECT_EQ(f.physics->hullsComputed(), 2);
    EXPECT_EQ(f.physics->bodyCount(), 25);
    // A hull prepared ahead (by a loading screen) is the one its first collider takes.
    auto later = BallMesh(100);
    f.physics->PrepareHull(later);
    // The count goes from 2 to 3 for the ball above alone; an empty mesh must not add to it.
    f.physics->PrepareHull(std::make_shared<Mesh>());  // nothing to prepare
    EXPECT_EQ(f.physics->hullsComputed(), 3);
    f.Item("Later", later, {0, 10, 0});
    EXPECT_EQ(f.physics->hullsComputed(), 3);
}

TEST(MeshCollider, AChangedMeshVersionGetsANewHull) {
    PhysicsFixture f;
    auto mesh = CubeMesh(Vec3(-0.5f), Vec3(0.5f));
    Rigidbody* rb = f.Item("Cube", mesh, {0, 0, 5}, 0);
    rb->SetUseGravity(false);
    // Doubling moves the cube's near face from z = 4.5 to z = 4. The ray below therefore tells the
    // new hull from the old one, as 4.5 is far outside the tolerance of 0.05.
    for (Vertex& v : mesh->vertices) v.position *= 2.0f;
    // The vertices change in place and the mesh pointer stays the same, so a cache that looked at
    // the pointer alone would hand out the old hull.
    mesh->MarkChanged();
    rb->GetComponent<MeshCollider>()->SetSharedMesh(mesh);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0.0f), {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.0f, 0.05f);
    EXPECT_EQ(f.physics->hullsComputed(), 2);
}

TEST(MeshCollider, TheShapeFollowsTheObjectsLossyScale) {
    PhysicsFixture f;
    SceneObject* parent = SceneObject::Create("Board");
    // Parent and ball share one position, so scaling the parent changes the ball's size without
    // moving its centre off the ray.
    parent->transform().SetPosition({0, 0, 5});
    Rigidbody* rb = f.Item("Ball", BallMesh(200, 0.5f), {0, 0, 5}, 0);
    rb->SetUseGravity(false);
    rb->transform().SetParent(&parent->transform());
    struct Case {
        float parentScale, ownScale, expectedRadius;
    };
    // The expected radius is the mesh radius times both scales: 0.5 x 2 x 0.8 = 0.8. The last case
    // shrinks the ball again, so the shape has to follow in both directions.
    for (Case c : {Case{1, 1, 0.5f}, Case{1, 2, 1.0f}, Case{2, 0.8f, 0.8f}, Case{1, 0.8f, 0.4f}}) {
        parent->transform().SetLocalScale(Vec3(c.parentScale));
        rb->transform().SetLocalScale(Vec3(c.ownScale));
        RaycastHit hit;
        // No frame is stepped between setting the scales and casting the ray, so the query itself
        // must see the new size.
        ASSERT_TRUE(Physics::Raycast(Vec3(0.0f), {0, 0, 1}, hit));
        // The simplified hull is grown to hold every vertex (a few per cent), plus a 0.02 margin.
        EXPECT_NEAR(hit.distance, 5.0f - c.expectedRadius - 0.02f, 0.05f * c.expectedRadius)
            << c.parentScale << " x " << c.ownScale;
    }
    // Four scales and still one hull: scaling must reuse it and not compute another.
    EXPECT_EQ(f.physics->hullsComputed(), 1);
}

TEST(MeshCollider, AColliderWithoutAMeshOrWithAnEmptyOneCollidesAsNothing) {
    PhysicsFixture f;
    Log::Capture log;
    SceneObject* o = SceneObject::Create("Empty");
    o->transform().SetPosition({0, 0, 5});
    auto* collider = o->AddComponent<MeshCollider>();
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "no mesh yet is the normal set-up order";
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Vec3(0.0f), {0, 0, 1}, hit));
    // A mesh that is set but has no vertices differs from no mesh at all: it is worth a warning,
    // which names the object.
    collider->SetSharedMesh(std::make_shared<Mesh>());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "MeshCollider on \"Empty\": its mesh has no vertices"));
    EXPECT_FALSE(Physics::Raycast(Vec3(0.0f), {0, 0, 1}, hit));
}

TEST(MeshCollider, AnInstantiatedItemCopiesItsBodySettingsAndSharesTheHull) {
    PhysicsFixture f;
    Rigidbody* original = f.Item("Duck", BallMesh(), {0, 5, 0});
    // Set after the item was built, so the copy has to take the body's present settings and not
    // those it was created with.
    original->SetFreezeRotation(true);
    SceneObject* copy = Instantiate(*original->gameObject());
    auto* rb = copy->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->mass(), 0.2f);
    EXPECT_EQ(rb->drag(), 8.0f);
    EXPECT_EQ(rb->collisionDetectionMode(), CollisionDetectionMode::Continuous);
    EXPECT_TRUE(rb->freezeRotation());
    // The copied collider must belong to the copy's own body; a reference carried over from the
    // original would tie it to the wrong one.
    EXPECT_EQ(copy->GetComponent<MeshCollider>()->attachedRigidbody(), rb);
    EXPECT_EQ(f.physics->bodyCount(), 2);
    EXPECT_EQ(f.physics->hullsComputed(), 1);
}

TEST(MeshCollider, TheHullsFarthestPointInADirectionIsTheOneABruteForceSearchFinds) {
    // Point counts around the four-at-a-time blocks, and scales that mirror and stretch.
    std::mt19937 random(3);
    std::normal_distribution<float> normal;
    // 1 and 3 do not fill a block, 4, 8 and 64 fill theirs exactly, and 5, 9 and 33 leave one
    // point over, which is where a block-wise search could miss a point or read past the end.
    for (int count : {1, 3, 4, 5, 8, 9, 33, 64}) {
        std::vector<btVector3> points;
        for (int i = 0; i < count; ++i) points.emplace_back(normal(random), normal(random), normal(random));
        FastHullShape shape(points.data(), count);
        for (const btVector3& scale : {btVector3(1, 1, 1), btVector3(0.5f, 2.0f, 1.0f), btVector3(-1, 1, 1)}) {
            // The same shape takes each scale in turn, so a new scale must replace the last one
            // and not multiply with it.
            shape.setLocalScaling(scale);
            for (int d = 0; d < 50; ++d) {
                const btVector3 direction(normal(random), normal(random), normal(random));
                float best = -1e30f;
                // The product of p and scale is taken per component, so this searches the scaled
                // points one by one as the reference.
                for (const btVector3& p : points) best = std::max(best, static_cast<float>(direction.dot(p * scale)));
                const btVector3 found = shape.localGetSupportingVertexWithoutMargin(direction);
                // Compares how far the points reach along the direction, not the points
                // themselves, because two points may tie and either is a right answer.
                EXPECT_NEAR(direction.dot(found), best, 1e-4f) << count << " points";
                // What contact finding calls goes the same way.
                EXPECT_EQ(shape.localGetSupportVertexWithoutMarginNonVirtual(direction), found);
            }
        }
    }
}
