/*
 * Builds a fixed scene of simple shapes and can render it to a picture file. RenderDemoPicture
 * opens an offscreen target, gives its device to a render system in a fresh world, fills that
 * world, steps a few frames and saves the result. The render system has to be there before the
 * frames are stepped, and the screenshot comes last.
 */
#include "platform/render/DemoScene.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/mesh/MeshBuilder.h"
#include "platform/render/Camera.h"
#include "platform/render/GlesRenderDevice.h"
#include "platform/render/Offscreen.h"
#include "platform/render/Highlighter.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"

namespace eng {
namespace {

std::shared_ptr<Mesh> Build(const MeshPart& part) {
    MeshBuilder builder;
    std::string error;
    builder.Add(part, error);
    return std::make_shared<Mesh>(builder.Take());
}

SceneObject* Shape(const char* name, std::shared_ptr<Mesh> mesh, Vec3 position, Vec3 euler = Vec3(0.0f)) {
    SceneObject* object = SceneObject::Create(name);
    object->transform().SetPosition(position);
    object->transform().SetEulerAngles(euler);
    object->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
    object->AddComponent<MeshRenderer>();
    return object;
}

// Sets only what the shapes have in common; the caller fills in the dimensions its part type needs
// before Build.
MeshPart Part(PartType type, const char* hex) {
    MeshPart p;
    p.type = type;
    p.color = Color::FromHex(hex).ToVec4();
    p.segments = 48;
    p.rings = 24;
    return p;
}

}  // namespace

void BuildRenderDemo(World&) {
    SceneObject* cameraObject = SceneObject::Create("Main Camera");
    cameraObject->transform().SetPosition({0.0f, 8.5f, -4.6f});
    // Pitched down 62 degrees from height 8.5, the view centre meets the floor 8.5 / tan(62) = 4.5
    // units ahead, at about z = -0.1, close to the middle of the scene.
    cameraObject->transform().SetEulerAngles({62.0f, 0.0f, 0.0f});
    Camera* camera = cameraObject->AddComponent<Camera>();
    camera->SetMainCamera(true);
    camera->SetFieldOfView(40.0f);
    camera->SetBackgroundColor(Color::FromHex("#6B4FD8"));

    MeshPart floor = Part(PartType::Box, "#FFE9C7");
    // With the centre at y -0.01, a thickness of 0.02 puts the top face at y = 0. The box, ball,
    // can and ring are each placed at half their height to rest on it.
    floor.size = {9.0f, 0.02f, 12.0f};
    Shape("Floor", Build(floor), {0.0f, -0.01f, 0.0f});

    MeshPart box = Part(PartType::RoundedBox, "#3DA5F5");
    box.size = {1.1f, 1.1f, 1.1f};
    box.radius = 0.18f;
    Shape("Box", Build(box), {-1.3f, 0.55f, 0.1f}, {0.0f, 25.0f, 0.0f});

    MeshPart ball = Part(PartType::Sphere, "#F05A4F");
    ball.radius = 0.6f;
    Shape("Ball", Build(ball), {0.4f, 0.6f, -0.6f});

    MeshPart can = Part(PartType::Cylinder, "#FFC83D");
    can.radiusTop = can.radiusBottom = 0.45f;
    can.height = 1.0f;
    Shape("Can", Build(can), {1.5f, 0.5f, 0.7f});

    MeshPart donut = Part(PartType::Torus, "#FF7AC8");
    donut.radius = 0.5f;
    donut.tube = 0.2f;
    Shape("Ring", Build(donut), {-0.2f, 0.2f, 1.6f});

    MeshPart capsule = Part(PartType::Capsule, "#3CC45A");
    capsule.radius = 0.32f;
    capsule.height = 1.3f;
    // Held at y = 1, the tilted capsule clears the floor, unlike the other shapes.
    SceneObject* lifted = Shape("Lifted", Build(capsule), {0.3f, 1.0f, 0.45f}, {0.0f, 0.0f, 70.0f});
    lifted->AddComponent<Highlighter>()->On(Highlighter::DefaultColor());

    SceneObject* puff = SceneObject::Create("Puff");
    puff->transform().SetPosition({1.2f, 1.3f, -1.9f});
    auto* particles = puff->AddComponent<ParticleSystem>();
    // The settings go in before Play so that the puff starts with them.
    particles->SetSettings(ParticleSettings::MergePuff(Color::FromHex("#FFC83D")));
    particles->Play();
}

bool RenderDemoPicture(const std::string& path, int width, int height, std::string& error) {
    // Declared before world and so destroyed after it: the render system and the device it was
    // given go first, while the rest of the target still exists.
    Offscreen target;
    if (!Offscreen::Open(width, height, target, error)) return false;
    std::unique_ptr<GlesRenderDevice> device = std::move(target.device);
    World world;
    RenderSystem* render = world.AddSystem<RenderSystem>(std::move(device));
    BuildRenderDemo(world);
    // Eight steps of 1/60 s advance the scene by about 0.13 s, so the puff is caught in progress
    // and not at its first instant.
    StepFramesToPicture(world, 8, 1.0f / 60.0f);
    return render->Screenshot(path, error);
}

}  // namespace eng
