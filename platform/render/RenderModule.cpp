#include "platform/render/RenderModule.h"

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

void RegisterRenderModule() {
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<MeshFilter>("MeshFilter");
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
    ComponentRegistry::Register<Highlighter>("Highlighter");
    ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
    RegisterAnimator();

    Resources::RegisterLoader<Texture>({".png"}, [](const std::string& file, std::string& error) {
        return Texture::LoadPng(file, error);
    });
    Resources::RegisterLoader<Sprite>({".png"}, [](const std::string& file, std::string& error) -> std::shared_ptr<Sprite> {
        std::shared_ptr<Texture> texture = Texture::LoadPng(file, error);
        if (!texture) return nullptr;
        std::shared_ptr<Sprite> sprite = Sprite::Create(texture);
        const std::string side = file.substr(0, file.size() - 4) + ".sprite.json";
        std::ifstream in(side);
        if (!in) return sprite;
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::optional<Json> doc = ParseJson(text, side, error);
        if (!doc) return nullptr;
        try {
            if (doc->contains("rect")) {
                auto r = doc->at("rect").get<std::vector<float>>();
                if (r.size() == 4) sprite->rect = {r[0], r[1], r[2], r[3]};
            }
            if (doc->contains("pivot")) sprite->pivot = doc->at("pivot").get<Vec2>();
            if (doc->contains("border")) sprite->border = doc->at("border").get<Vec4>();
        } catch (const std::exception& e) {
            error = side + ": " + e.what();
            return nullptr;
        }
        return sprite;
    });
}

}  // namespace eng
