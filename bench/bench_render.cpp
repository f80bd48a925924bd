// CPU time per frame of the scene side and the backend for many lit meshes.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/mesh/MeshBuilder.h"
#include "platform/render/Camera.h"
#include "platform/render/GlesRenderDevice.h"
#include "platform/render/Highlighter.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderDevice.h"
#include "platform/render/Window.h"
#include "platform/systems/StandardSystems.h"

namespace {

using namespace eng;

// Returned as shared so that all items of a heap draw one mesh instead of a copy each.
std::shared_ptr<Mesh> ItemMesh() {
    MeshBuilder builder;
    MeshPart part;
    part.type = PartType::RoundedBox;
    part.size = {0.5f, 0.5f, 0.5f};
    part.radius = 0.1f;
    std::string error;
    builder.Add(part, error);
    return std::make_shared<Mesh>(builder.Take());
}

// A heap of `count` items on a floor under a main camera, as a level shows it.
void BuildHeap(int count) {
    SceneObject* cam = SceneObject::Create("Main Camera");
    cam->transform().SetPosition({0, 9, -5});
    cam->transform().SetEulerAngles({60, 0, 0});
    cam->AddComponent<Camera>()->SetMainCamera(true);
    auto floorMesh = std::make_shared<Mesh>();
    {
        MeshBuilder b;
        MeshPart p;
        p.size = {8, 0.02f, 10};
        std::string e;
        b.Add(p, e);
        *floorMesh = b.Take();
    }
    SceneObject* floor = SceneObject::Create("Floor");
    floor->AddComponent<MeshFilter>()->SetSharedMesh(floorMesh);
    floor->AddComponent<MeshRenderer>();
    auto mesh = ItemMesh();
    for (int i = 0; i < count; ++i) {
        SceneObject* o = SceneObject::Create("Item");
        // Layers of 10 by 10, 0.6 apart; the integer division i / 100 lifts each further hundred
        // by 0.5. Item 234 lands at x = -0.6, y = 1.3, z = -1.2.
        o->transform().SetPosition({float(i % 10) * 0.6f - 3.0f, 0.3f + float(i / 100) * 0.5f, float((i / 10) % 10) * 0.6f - 3.0f});
        // Angles derive from the index, so items differ but every run draws the same heap: item 10
        // gets 370 % 360 = 10 and 530 % 360 = 170 degrees.
        o->transform().SetEulerAngles({float(i * 37 % 360), float(i * 53 % 360), 0});
        o->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        o->AddComponent<MeshRenderer>();
        // One highlighted item puts the highlighter's work into the frame without letting it grow
        // with the count.
        if (i == 0) o->AddComponent<Highlighter>()->On(Highlighter::DefaultColor());
    }
}

// Shared body of both benchmarks, which differ only in the device handed over. World, screen size
// and systems are set up before the heap is built, and all of it is built anew for each call.
void RunFrames(benchmark::State& state, std::unique_ptr<RenderDevice> device) {
    World world;
    Screen::SetSize(540, 960);
    AddStandardSystems(world, kRenderSystem, {std::move(device)});
    BuildHeap(int(state.range(0)));
    // One untimed step keeps the first frame's one-off work out of the measurement.
    world.Step(1.0f / 60.0f);
    for (auto _ : state) world.Step(1.0f / 60.0f);
    state.SetLabel(std::to_string(state.range(0)) + " meshes");
}

void BM_RenderFrameNull(benchmark::State& state) { RunFrames(state, std::make_unique<NullRenderDevice>()); }

void BM_RenderFrameGles(benchmark::State& state) {
    static std::string error;
    // Opened on the first call and kept for later ones, including a failed result. The error text
    // is static too, so a later call can still report why opening failed, and the lambda can write
    // it without a capture.
    static std::unique_ptr<Window> window = [] {
        Window::ChooseHeadlessVideoDriver();
        WindowOptions o;
        o.hidden = true;
        // With vsync on, a frame could wait for the display and the time would show the refresh
        // rate instead of the work.
        o.vsync = false;
        return Window::Open(o, error);
    }();
    if (!window) {
        state.SkipWithError(("no GL ES context: " + error).c_str());
        return;
    }
    auto device = GlesRenderDevice::Create(*window, error);
    if (!device) {
        state.SkipWithError(error.c_str());
        return;
    }
    RunFrames(state, std::move(device));
}

}  // namespace

// 100 meshes make one full layer of the heap, 600 make six.
BENCHMARK(BM_RenderFrameNull)->Arg(100)->Arg(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderFrameGles)->Arg(100)->Arg(600)->Unit(benchmark::kMillisecond);
