#include "game/flow/GameScene.h"

#include <algorithm>
#include <cmath>

#include "game/flow/GameModule.h"
#include "game/board/InitialObjectManager.h"
#include "game/data/ThemeType.h"
#include "game/data/ValueData.h"
#include "game/flow/GameMain.h"
#include "framework/UIManager.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/mesh/Mesh.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"

namespace GameMain::Runtime {
namespace {

// The theme's picture as a 1 x 1 quad in the XZ plane facing up, its top towards +Z (away from
// the camera), ringed by mirrored copies that fade a little darker: a wide or a zoomed-out view
// sees the picture carry on past its edges instead of bare clear colour, and the play column
// stays the brightest part.
std::shared_ptr<eng::Mesh> PictureQuad() {
    static std::shared_ptr<eng::Mesh> quad = [] {
        constexpr int kAcross = 3, kDeep = 2;  // copies on each side, sideways and in depth
        constexpr float kDarkest = 0.72f;      // brightness one copy out and beyond
        auto mesh = std::make_shared<eng::Mesh>();
        auto brightness = [](float x, float z) {
            const float out = std::clamp(std::max(std::fabs(x), std::fabs(z)) - 0.5f, 0.0f, 1.0f);
            return 1.0f - (1.0f - kDarkest) * out;
        };
        for (int j = -kDeep; j <= kDeep; ++j) {
            for (int i = -kAcross; i <= kAcross; ++i) {
                // Every other copy mirrored, so each seam meets the same row of pixels.
                const bool flipU = (i & 1) != 0, flipV = (j & 1) != 0;
                const uint32_t base = static_cast<uint32_t>(mesh->vertices.size());
                const eng::Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                for (eng::Vec2 c : corners) {
                    eng::Vertex v;
                    v.position = {static_cast<float>(i) + c.x - 0.5f, 0.0f, static_cast<float>(j) + c.y - 0.5f};
                    v.normal = {0.0f, 1.0f, 0.0f};
                    const float b = brightness(v.position.x, v.position.z);
                    v.color = eng::Vec4(b, b, b, 1.0f);
                    v.uv = {flipU ? 1.0f - c.x : c.x, flipV ? 1.0f - c.y : c.y};
                    mesh->vertices.push_back(v);
                }
                for (uint32_t k : {0u, 2u, 1u, 0u, 3u, 2u}) mesh->indices.push_back(base + k);
            }
        }
        mesh->MarkChanged();
        return mesh;
    }();
    return quad;
}

void PaintBackground(eng::MeshRenderer& panel) {
    // A mesh set in the template is kept; the quad fills in for a filter without one.
    if (auto* filter = panel.GetComponent<eng::MeshFilter>(); filter && !filter->sharedMesh())
        filter->SetSharedMesh(PictureQuad());
    const std::string path = "Themes/" + std::string(ThemeTypeName(ValueData::CurrentTheme())) + "/background";
    auto material = std::make_shared<eng::Material>();
    material->SetUnlit(1.0f);
    // The pictures are made by the build; a run from the sources alone draws a plain floor.
    std::shared_ptr<eng::Texture> texture;
    // Resolving the path first means Load is not asked for a picture that does not exist, and its
    // absence is reported by the warning below.
    if (!eng::Resources::ResolvePath(path, {".png"}).empty()) texture = eng::Resources::Load<eng::Texture>(path);
    if (texture) material->SetMainTexture(texture);
    else eng::Log::Warning("the theme picture " + path + " is missing; the floor stays plain");
    panel.SetSharedMaterial(std::move(material));
}

}  // namespace

bool LoadMainScene(eng::World& world, std::string& error) {
    if (eng::World::Active() != &world) {
        error = "LoadMainScene: make the world active first (it is while it lives, unless another was made after it)";
        return false;
    }
    if (!eng::PhysicsWorld::Of(&world)) {
        error = "LoadMainScene: the world needs a PhysicsWorld (eng::AddStandardSystems adds it)";
        return false;
    }
    RegisterGameComponents();
    std::string tableError;
    // Checked first, so that a bad table never leaves a half-made scene behind.
    if (!AssetsDataRandomRewards::Load(AssetsDataRandomRewards::kResourcePath, tableError)) {
        error = tableError;
        return false;
    }
    // Without its panel registry the game would start and show nothing at all, for good.
    if (const std::string& registryError = Qel::UIManager::Instance().registryError(); !registryError.empty()) {
        error = registryError;
        return false;
    }
    eng::SceneObject* prototype = eng::Resources::Load<eng::SceneObject>(kMainScenePath);
    if (!prototype) {
        error = eng::Resources::LastError();
        return false;
    }
    eng::SceneObject* scene = eng::Instantiate(*prototype);
    GameMain* game = scene->GetComponentInChildren<GameMain>(true);
    if (!game || !game->GenerateObject) {
        eng::SceneObject::Destroy(scene);
        error = std::string(kMainScenePath) + ": needs a GameMain with an InitialObjectManager below it";
        return false;
    }
    if (eng::MeshRenderer* panel = game->BgPanelMaterial.Get()) PaintBackground(*panel);
    return true;
}

}  // namespace GameMain::Runtime
