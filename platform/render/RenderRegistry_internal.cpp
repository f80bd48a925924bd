/*
 * Holds the live component lists as function-local statics, so a list is built on first use and
 * exists before a component constructor can add to it.
 */
#include "platform/render/RenderRegistry_internal.h"

namespace eng::RenderRegistry {

std::vector<Camera*>& cameras() {
    static std::vector<Camera*> list;
    return list;
}
std::vector<MeshRenderer*>& renderers() {
    static std::vector<MeshRenderer*> list;
    return list;
}
std::vector<Highlighter*>& highlighters() {
    static std::vector<Highlighter*> list;
    return list;
}
std::vector<ParticleSystem*>& particleSystems() {
    static std::vector<ParticleSystem*> list;
    return list;
}

}  // namespace eng::RenderRegistry
