/*
 * Holds a mesh that may be shared, and swaps it for a private copy the first time mesh() is
 * called.
 */
#include "platform/render/MeshFilter.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"

namespace eng {

HEAP_COMPONENT(MeshFilter);

void MeshFilter::Reflect(Reflector& r) { r.Field("mesh", &MeshFilter::mesh_); }

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = MeshRef(std::move(mesh));
    ownCopy_ = false;
}

// Never returns null: an empty filter gets a new empty mesh. ownCopy_ makes later calls return the
// same mesh, so edits last until SetSharedMesh replaces it, after which the old pointer must not
// be used.
Mesh* MeshFilter::mesh() {
    if (!mesh_.get()) {
        mesh_ = MeshRef(std::make_shared<Mesh>());
        ownCopy_ = true;
    } else if (!ownCopy_) {
        auto copy = std::make_shared<Mesh>(*mesh_.get());
        copy->MarkChanged();
        mesh_ = MeshRef(std::move(copy));
        ownCopy_ = true;
    }
    return mesh_.get().get();
}

}  // namespace eng
