#pragma once
// The one lit surface the engine draws: vertex colour times a tint times an optional main
// texture, lit by the fixed key, fill and ambient light of the renderer. Share one material
// between renderers, or take a renderer's own copy with MeshRenderer::material().
#include <map>
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace eng {

class Material {
public:
    // --- tint ---
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }

    // --- textures by name; "_MainTex" is the one the shader samples ---
    static constexpr const char* kMainTex = "_MainTex";
    void SetTexture(const std::string& name, std::shared_ptr<Texture> texture);
    // nullptr when none is set under that name.
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;
    const std::shared_ptr<Texture>& mainTexture() const { return main_; }
    void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture(kMainTex, std::move(texture)); }

    // --- look ---
    // 0 = lit by the light rig; 1 = drawn in its own colour (a background picture).
    float unlit() const { return unlit_; }
    void SetUnlit(float amount) { unlit_ = amount; }

    // A new material with the same settings.
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

private:
    Color color_ = Color::White();
    std::shared_ptr<Texture> main_;
    std::map<std::string, std::shared_ptr<Texture>> others_;
    float unlit_ = 0.0f;
};

}  // namespace eng
