/*
 * Keeps each renderer in the registry from construction to destruction, where the draw-list code
 * finds it and asks for its mesh, matrix, material and world box; mesh and material are resolved
 * on demand.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/mesh/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/RenderRegistry_internal.h"

namespace eng {

HEAP_COMPONENT(MeshRenderer);

namespace {
uint64_t gNextRendererId = 1;

// One instance serves all renderers without a material, so a tint set on it through
// sharedMaterial() shows on all of them.
const std::shared_ptr<Material>& DefaultMaterial() {
    static const std::shared_ptr<Material> material = std::make_shared<Material>();
    return material;
}
}  // namespace

MeshRenderer::MeshRenderer() : id_(gNextRendererId++) { RenderRegistry::renderers().push_back(this); }

MeshRenderer::~MeshRenderer() { RenderRegistry::Remove(RenderRegistry::renderers(), this); }

void MeshRenderer::Reflect(Reflector& r) {
    r.Field("castShadows", &MeshRenderer::castShadows_);
    r.Field("receiveShadows", &MeshRenderer::receiveShadows_);
}

const std::shared_ptr<Material>& MeshRenderer::sharedMaterial() {
    if (!material_) material_ = DefaultMaterial();
    return material_;
}

Material& MeshRenderer::material() {
    if (!ownMaterial_) {
        // Going through sharedMaterial() replaces a null material with the default first, so there
        // is something to clone.
        material_ = sharedMaterial()->Clone();
        ownMaterial_ = true;
    }
    return *material_;
}

const Mesh* MeshRenderer::mesh() const {
    // Looked up on each call, so a filter or mesh swapped at run time is picked up.
    const MeshFilter* filter = gameObject() ? gameObject()->GetComponent<MeshFilter>() : nullptr;
    return filter ? filter->sharedMesh().get() : nullptr;
}

Mat4 MeshRenderer::localToWorldMatrix() const { return transform().localToWorldMatrix(); }

Bounds MeshRenderer::bounds() const {
    const Mesh* m = mesh();
    if (!m) return Bounds(transform().position(), Vec3(0.0f));
    return WorldBounds(m->bounds(), localToWorldMatrix());
}

Bounds MeshRenderer::WorldBounds(const Bounds& local, const Mat4& world) {
    // Centre moved, extents through the absolute matrix: the box of the eight moved corners.
    Bounds out;
    out.center = Vec3(world * Vec4(local.center, 1.0f));
    Vec3 e(0.0f);
    for (int axis = 0; axis < 3; ++axis) {
        // Absolute values stop opposite signs cancelling: half-sizes of 1 turned 45 degrees about
        // y give x = 0.707 + 0.707 = 1.414.
        e += glm::abs(Vec3(world[axis])) * local.extents[axis];
    }
    out.extents = e;
    return out;
}

}  // namespace eng
