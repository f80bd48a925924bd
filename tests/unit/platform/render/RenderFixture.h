/*
 * Makes boxes and cameras, steps their world at a fixed 1/60 s and lists the renderers drawn in a
 * pass. MakeBox and MakeCamera are not handed a world, so the tests construct a RenderFixture
 * first. Draw lists are read after Step.
 */
#pragma once
// A world with a render system over the null backend and helpers to make shapes.
#include <memory>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/mesh/MeshBuilder.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderDevice.h"
#include "platform/render/RenderSystem.h"

namespace eng {

// Returns a new mesh on each call, so boxes made by MakeBox share none.
inline std::shared_ptr<Mesh> UnitBox() {
    MeshBuilder builder;
    MeshPart part;
    part.type = PartType::Box;
    std::string error;
    builder.Add(part, error);
    return std::make_shared<Mesh>(builder.Take());
}

inline SceneObject* MakeBox(const char* name, Vec3 position, int layer = 0, Vec3 scale = Vec3(1.0f)) {
    SceneObject* o = SceneObject::Create(name);
    o->SetLayer(layer);
    o->transform().SetPosition(position);
    o->transform().SetLocalScale(scale);
    o->AddComponent<MeshFilter>()->SetSharedMesh(UnitBox());
    o->AddComponent<MeshRenderer>();
    return o;
}

// A camera at `position` looking along +Z.
inline Camera* MakeCamera(const char* name, Vec3 position, bool orthographic = false) {
    SceneObject* o = SceneObject::Create(name);
    o->transform().SetPosition(position);
    Camera* c = o->AddComponent<Camera>();
    c->SetOrthographic(orthographic);
    return c;
}

struct RenderFixture {
    World world;
    RenderSystem* render;
    explicit RenderFixture(std::unique_ptr<RenderDevice> device = std::make_unique<NullRenderDevice>()) {
        // Set for each fixture, so a size left by an earlier test does not carry over.
        Screen::SetSize(540, 960);
        render = world.AddSystem<RenderSystem>(std::move(device));
    }
    void Step(int frames = 1) { world.StepFrames(frames, 1.0f / 60.0f); }
    std::vector<uint64_t> MeshesInPass(size_t pass) const {
        std::vector<uint64_t> ids;
        const DrawList& list = render->lastDrawList();
        const DrawPass& p = list.passes.at(pass);
        // All passes share one mesh array and each holds a range in it: first 2 with count 3 reads
        // entries 2, 3 and 4. A pass that does not exist makes at() throw.
        for (uint32_t i = 0; i < p.meshes.count; ++i) ids.push_back(list.meshes[p.meshes.first + i].rendererId);
        return ids;
    }
};

}  // namespace eng
