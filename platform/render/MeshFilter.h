#pragma once
// Holds the mesh that the MeshRenderer on the same object draws (and physics makes colliders of).
// A mesh named by a template is built the first time something asks for it (see MeshRef).
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"
#include "platform/mesh/Mesh.h"
#include "platform/mesh/MeshResources.h"

namespace eng {

class MeshFilter : public Component {
public:
    static void Reflect(Reflector& r);

    // The shared mesh, or nullptr; built on the first call. Edits through it reach every filter
    // sharing it.
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_.get(); }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    // This filter's own copy, made on first call (like Unity's `mesh`).
    Mesh* mesh();
    // The resource path the mesh comes from; "" for one made by code.
    const std::string& meshPath() const { return mesh_.path(); }

private:
    MeshRef mesh_;
    bool ownCopy_ = false;
};

}  // namespace eng
