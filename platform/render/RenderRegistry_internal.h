#pragma once
// Live render components in creation order, so drawing never walks the whole scene. Each
// component adds itself when constructed and leaves when freed.
#include <algorithm>
#include <vector>

namespace eng {

class Camera;
class MeshRenderer;
class Highlighter;
class ParticleSystem;

namespace RenderRegistry {
std::vector<Camera*>& cameras();
std::vector<MeshRenderer*>& renderers();
std::vector<Highlighter*>& highlighters();
std::vector<ParticleSystem*>& particleSystems();

template <class T>
void Remove(std::vector<T*>& list, T* item) {
    // Keeps the order: draw lists follow creation order.
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}  // namespace RenderRegistry

}  // namespace eng
