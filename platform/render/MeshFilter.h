#pragma once
// Holds the mesh that the MeshRenderer on the same object draws (and physics makes colliders of).
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"
#include "platform/mesh/Mesh.h"

namespace eng {

class MeshFilter : public Component {
public:
    static void Reflect(Reflector& r);

    // The shared mesh, or nullptr. Edits through it reach every filter sharing it.
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_.asset; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    // This filter's own copy, made on first call (like Unity's `mesh`).
    Mesh* mesh();

private:
    AssetRef<Mesh> mesh_;
    bool ownCopy_ = false;
};

}  // namespace eng
