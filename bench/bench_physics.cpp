// The cost of one physics fixed step for a level's heap: N convex items (hulls of about 40
// points, about one unit across, mass 0.2, drag 8, CCD) dropped from a 5 x 6 grid into a box of
// 6 x 8 units with walls, single thread. "Falling" times the first two seconds after the drop,
// "Settled" the steps after thirty seconds of simulated time (asleep when the heap could sleep),
// "AwakeHeap" the same heap kept awake, as it is for a while after every pick.
// Counters: awake bodies per step; pairs: broadphase pairs at the end; settled: bodies at rest
// by speed after the thirty seconds.
#include <benchmark/benchmark.h>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/mesh/ConvexHull.h"
#include "platform/mesh/Mesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/systems/StandardSystems.h"

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace eng;

// Eight item-like shapes: lumpy ellipsoids of 40 points, 0.7 to 1.2 units across.
std::vector<std::shared_ptr<Mesh>> ItemMeshes() {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> radius(0.35f, 0.6f), bump(0.9f, 1.1f);
    std::vector<std::shared_ptr<Mesh>> meshes;
    for (int m = 0; m < 8; ++m) {
        const Vec3 r{radius(random), radius(random), radius(random)};
        std::vector<Vec3> points;
        for (int i = 0; i < 40; ++i) {
            const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / 40.0f;
            const float ring = std::sqrt(1.0f - y * y);
            const float a = 2.39996323f * static_cast<float>(i);
            points.push_back(r * bump(random) * Vec3(ring * std::cos(a), y, ring * std::sin(a)));
        }
        auto mesh = std::make_shared<Mesh>();
        HullShape hull = ConvexHullShape(points, 64);
        for (Vec3 p : hull.points) mesh->vertices.push_back(Vertex{p});
        mesh->indices = hull.triangles;
        mesh->MarkChanged();
        meshes.push_back(std::move(mesh));
    }
    return meshes;
}

struct Heap {
    explicit Heap(int count) {
        auto wall = [](Vec3 at, Vec3 size) {
            SceneObject* o = SceneObject::Create("Wall");
            o->transform().SetPosition(at);
            o->AddComponent<BoxCollider>()->SetSize(size);
        };
        const float height = 30.0f;
        wall({0, -0.5f, 0}, {8, 1, 10});
        wall({-3.25f, height / 2, 0}, {0.5f, height, 10});
        wall({3.25f, height / 2, 0}, {0.5f, height, 10});
        wall({0, height / 2, -4.25f}, {8, height, 0.5f});
        wall({0, height / 2, 4.25f}, {8, height, 0.5f});

        const auto meshes = ItemMeshes();
        std::mt19937 random(5);
        std::uniform_real_distribution<float> angle(0, 360);
        // The game's grid: 5 x 6 cells over the footprint, one unit higher every 29 items.
        for (int n = 0; n < count; ++n) {
            const int cell = n % 30;
            const Vec3 at{-2.4f + 1.2f * static_cast<float>(cell / 6), 4.0f + static_cast<float>(n / 29),
                          3.33f - 1.33f * static_cast<float>(cell % 6)};
            SceneObject* o = SceneObject::Create("Item");
            o->SetLayer(8);
            o->transform().SetPosition(at);
            o->transform().SetRotation(Rotation::Euler(angle(random), angle(random), angle(random)));
            o->AddComponent<MeshCollider>()->SetSharedMesh(meshes[static_cast<size_t>(n) % meshes.size()]);
            auto* rb = o->AddComponent<Rigidbody>();
            rb->SetMass(0.2f);
            rb->SetDrag(8.0f);
            rb->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
            bodies.push_back(rb);
        }
    }
    void Step() { world.Step(World::kFixedDeltaTime); }

    World world;
    PhysicsWorld* physics = AddStandardSystems(world, kPhysicsSystem).physics;
    std::vector<Rigidbody*> bodies;
};

void PhysicsStepFalling(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto heap = std::make_unique<Heap>(count);
    int steps = 0;
    double awake = 0;
    for (auto _ : state) {
        if (steps == 100) {  // two seconds in: drop again
            state.PauseTiming();
            heap.reset();
            heap = std::make_unique<Heap>(count);
            steps = 0;
            state.ResumeTiming();
        }
        heap->Step();
        ++steps;
        awake += heap->physics->awakeBodyCount();
    }
    state.counters["awake"] = benchmark::Counter(awake, benchmark::Counter::kAvgIterations);
    state.counters["pairs"] = heap->physics->pairCount();
}
BENCHMARK(PhysicsStepFalling)->Arg(30)->Arg(90)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond);

void PhysicsStepSettled(benchmark::State& state) {
    Heap heap(static_cast<int>(state.range(0)));
    for (int i = 0; i < 1500; ++i) heap.Step();  // thirty seconds
    int settled = 0;
    for (Rigidbody* rb : heap.bodies) settled += rb->IsSettled() ? 1 : 0;
    double awake = 0;
    for (auto _ : state) {
        heap.Step();
        awake += heap.physics->awakeBodyCount();
    }
    state.counters["awake"] = benchmark::Counter(awake, benchmark::Counter::kAvgIterations);
    state.counters["settled"] = settled;
    state.counters["pairs"] = heap.physics->pairCount();
}
BENCHMARK(PhysicsStepSettled)->Arg(30)->Arg(90)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond);

// A settled heap kept awake, as after a pick: Bullet wakes a whole touching group at once.
void PhysicsStepAwakeHeap(benchmark::State& state) {
    Heap heap(static_cast<int>(state.range(0)));
    for (int i = 0; i < 1500; ++i) heap.Step();
    double awake = 0;
    for (auto _ : state) {
        heap.bodies.front()->WakeUp();
        heap.Step();
        awake += heap.physics->awakeBodyCount();
    }
    state.counters["awake"] = benchmark::Counter(awake, benchmark::Counter::kAvgIterations);
}
BENCHMARK(PhysicsStepAwakeHeap)->Arg(30)->Arg(90)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond);
}  // namespace
