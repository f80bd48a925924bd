#pragma once
// Draws the mesh of the MeshFilter on the same object with a material, lit by the fixed light
// rig, where some camera's culling mask and view include it. Flat renderers (a floor, a
// background panel) receive the soft contact shadows that the others cast straight down.
#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "platform/render/Material.h"

namespace eng {

class Mesh;

class MeshRenderer : public Component {
public:
    MeshRenderer();
    ~MeshRenderer() override;
    static void Reflect(Reflector& r);

    // --- material ---
    // The material as shared with other renderers; a default white one when none was set.
    const std::shared_ptr<Material>& sharedMaterial();
    void SetSharedMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }
    // This renderer's own material, copied from the shared one on first call (Unity's `material`).
    Material& material();

    // --- geometry ---
    // The mesh drawn (from the MeshFilter on the same object), or nullptr.
    const Mesh* mesh() const;
    // The mesh's box in world space (the eight corners transformed); zero-size at the object's
    // position when there is no mesh.
    Bounds bounds() const;
    // The world box of a mesh's box `local` under `world`.
    static Bounds WorldBounds(const Bounds& local, const Mat4& world);
    Mat4 localToWorldMatrix() const;

    // --- contact shadows ---
    // Casts a soft blob on the flat receiver under it. On by default.
    bool castShadows() const { return castShadows_; }
    void SetCastShadows(bool on) { castShadows_ = on; }
    // May receive blobs when it is flat (thin in y). On by default.
    bool receiveShadows() const { return receiveShadows_; }
    void SetReceiveShadows(bool on) { receiveShadows_ = on; }

    // --- visibility ---
    // Drawn by some camera in the last rendered frame.
    bool isVisible() const { return visible_; }

    // Creation order, unique: the draw list's name for this renderer.
    uint64_t id() const { return id_; }

private:
    friend class RenderSystem;
    std::shared_ptr<Material> material_;
    bool ownMaterial_ = false;
    bool castShadows_ = true;
    bool receiveShadows_ = true;
    bool visible_ = false;
    uint64_t id_;
};

}  // namespace eng
