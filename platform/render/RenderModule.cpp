#include "platform/render/RenderModule.h"

#include "platform/mesh/MeshResources.h"

#include <fstream>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Json.h"
#include "platform/core/Resources.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Highlighter.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"

namespace eng {

namespace {

// "<root>/UI/Buttons/btn_green.png" -> "UI/Buttons/btn_green", or "" when under no root.
std::string ResourcePathOf(const std::string& file) {
    const std::string stem = file.substr(0, file.size() - 4);
    for (const std::string& root : Resources::Roots()) {
        if (stem.size() <= root.size() || stem.compare(0, root.size(), root) != 0) continue;
        std::string_view rel(stem);
        rel.remove_prefix(root.size());
        while (!rel.empty() && rel.front() == '/') rel.remove_prefix(1);
        return std::string(rel);
    }
    return "";
}

// The first "UI/Buttons/btn_green.sprite.json" or ".json" in any root, or "" when the picture has none.
std::string SpriteSideFile(const std::string& resourcePath) {
    return resourcePath.empty() ? "" : Resources::ResolvePath(resourcePath, {".sprite.json", ".json"});
}

}  // namespace

void RegisterRenderModule() {
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<MeshFilter>("MeshFilter");
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
    ComponentRegistry::Register<Highlighter>("Highlighter");
    ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
    RegisterAnimator();
    RegisterMeshLoader();  // mesh filters name their meshes by resource path

    Resources::RegisterLoader<Texture>({".png"}, [](const std::string& file, std::string& error) {
        return Texture::LoadPng(file, error);
    });
    Resources::RegisterLoader<Sprite>({".png"}, [](const std::string& file, std::string& error) -> std::shared_ptr<Sprite> {
        // The picture through the texture cache: a picture shown both as a sprite and as a
        // texture (a theme's background) is decoded and kept once.
        const std::string resourcePath = ResourcePathOf(file);
        std::shared_ptr<Texture> texture = resourcePath.empty() ? nullptr : Resources::Cached<Texture>(resourcePath);
        if (!texture) {
            texture = Texture::LoadPng(file, error);
            if (!texture) return nullptr;
            if (!resourcePath.empty()) Resources::Store<Texture>(resourcePath, texture);
        }
        std::shared_ptr<Sprite> sprite = Sprite::Create(texture);
        // Slice borders and pivots sit in a JSON beside the picture's source, which may be in
        // another root than the generated PNG: look the side file up by resource path.
        const std::string side = SpriteSideFile(resourcePath);
        if (side.empty()) return sprite;
        std::ifstream in(side);
        if (!in) return sprite;
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!sprite->ReadSideFile(text, side, error)) return nullptr;
        return sprite;
    });
}

}  // namespace eng
