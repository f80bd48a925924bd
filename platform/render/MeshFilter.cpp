#include "platform/render/MeshFilter.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"

namespace eng {

HEAP_COMPONENT(MeshFilter);

void MeshFilter::Reflect(Reflector& r) { r.Field("mesh", &MeshFilter::mesh_); }

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_.asset = std::move(mesh);
    mesh_.path.clear();
    ownCopy_ = false;
}

Mesh* MeshFilter::mesh() {
    if (!mesh_.asset) {
        mesh_.asset = std::make_shared<Mesh>();
        ownCopy_ = true;
    } else if (!ownCopy_) {
        mesh_.asset = std::make_shared<Mesh>(*mesh_.asset);
        mesh_.asset->MarkChanged();
        ownCopy_ = true;
    }
    return mesh_.asset.get();
}

}  // namespace eng
