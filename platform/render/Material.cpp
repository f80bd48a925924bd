/*
 * Keeps the main texture in a field of its own, reached without a map lookup, and files textures
 * of other names in a map.
 */
#include "platform/render/Material.h"

namespace eng {

void Material::SetTexture(const std::string& name, std::shared_ptr<Texture> texture) {
    if (name == kMainTex) {
        main_ = std::move(texture);
    } else if (texture) {
        others_[name] = std::move(texture);
    } else {
        // Setting null removes the entry, so others_ holds no null textures.
        others_.erase(name);
    }
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const {
    if (name == kMainTex) return main_;
    auto it = others_.find(name);
    return it == others_.end() ? nullptr : it->second;
}

}  // namespace eng
