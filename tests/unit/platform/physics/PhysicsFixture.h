#pragma once
// A World with a PhysicsWorld, and makers for the bodies the physics tests drop and hit.
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/mesh/ConvexHull.h"
#include "platform/mesh/Mesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace physics_test {

using namespace eng;

// A closed mesh through the given points (their hull), as item models are.
inline std::shared_ptr<Mesh> MeshThrough(const std::vector<Vec3>& points) {
    auto mesh = std::make_shared<Mesh>();
    HullShape hull = ConvexHullShape(points, 1000);
    for (Vec3 p : hull.points) mesh->vertices.push_back(Vertex{p});
    mesh->indices = hull.triangles;
    mesh->MarkChanged();
    return mesh;
}

// About `count` points on a sphere of radius `r` around `centre`, spread evenly.
inline std::shared_ptr<Mesh> BallMesh(int count = 40, float r = 0.5f, Vec3 centre = Vec3(0.0f)) {
    std::vector<Vec3> points;
    const float golden = 2.39996323f;
    for (int i = 0; i < count; ++i) {
        const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        const float ring = std::sqrt(std::max(0.0f, 1.0f - y * y));
        const float a = golden * static_cast<float>(i);
        points.push_back(centre + r * Vec3(ring * std::cos(a), y, ring * std::sin(a)));
    }
    return MeshThrough(points);
}

inline std::shared_ptr<Mesh> CubeMesh(Vec3 lo, Vec3 hi) {
    std::vector<Vec3> points;
    for (int i = 0; i < 8; ++i)
        points.push_back({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
    return MeshThrough(points);
}

struct PhysicsFixture {
    World world;
    PhysicsWorld* physics = world.AddSystem<PhysicsWorld>();

    // A static box (floor, wall) centred at `position`.
    SceneObject* StaticBox(const std::string& name, Vec3 position, Vec3 size, int layer = 0) {
        SceneObject* o = SceneObject::Create(name);
        o->SetLayer(layer);
        o->transform().SetPosition(position);
        o->AddComponent<BoxCollider>()->SetSize(size);
        return o;
    }

    // A dynamic box body.
    Rigidbody* DynamicBox(const std::string& name, Vec3 position, Vec3 size, float mass = 1.0f, int layer = 0) {
        SceneObject* o = SceneObject::Create(name);
        o->SetLayer(layer);
        o->transform().SetPosition(position);
        o->AddComponent<BoxCollider>()->SetSize(size);
        Rigidbody* rb = o->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        return rb;
    }

    // An item as the game sets one up: convex mesh collider, mass 0.2, drag 8, CCD.
    Rigidbody* Item(const std::string& name, const std::shared_ptr<Mesh>& mesh, Vec3 position, int layer = 8) {
        SceneObject* o = SceneObject::Create(name);
        o->SetLayer(layer);
        o->transform().SetPosition(position);
        o->AddComponent<MeshCollider>()->SetSharedMesh(mesh);
        Rigidbody* rb = o->AddComponent<Rigidbody>();
        rb->SetMass(0.2f);
        rb->SetDrag(8.0f);
        rb->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
        return rb;
    }

    // A floor at y = 0 and four walls: the box items fall into (inner size w × d).
    void Box(float w, float d, float wallHeight = 4.0f) {
        StaticBox("Floor", {0, -0.25f, 0}, {w + 1, 0.5f, d + 1});
        StaticBox("WallLeft", {-w / 2 - 0.25f, wallHeight / 2, 0}, {0.5f, wallHeight, d + 1});
        StaticBox("WallRight", {w / 2 + 0.25f, wallHeight / 2, 0}, {0.5f, wallHeight, d + 1});
        StaticBox("WallBack", {0, wallHeight / 2, d / 2 + 0.25f}, {w + 1, wallHeight, 0.5f});
        StaticBox("WallFront", {0, wallHeight / 2, -d / 2 - 0.25f}, {w + 1, wallHeight, 0.5f});
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(World::kFixedDeltaTime);
    }
};

}  // namespace physics_test
