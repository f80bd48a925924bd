#pragma once
// What one frame draws, built from the scene by the render system and handed to a backend.
// Both backends get the same list, so everything the scene decides (which camera draws what,
// in which order, culling, shadows, outlines) is the same with or without a GPU. Pointers are
// valid only while the frame is drawn.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Camera.h"

namespace eng {

class Mesh;
class Material;
class ParticleSystem;
class MeshRenderer;

// Index ranges are into the DrawList's arrays.
struct DrawRange {
    uint32_t first = 0, count = 0;
};

struct MeshDraw {
    uint64_t rendererId = 0;
    const MeshRenderer* renderer = nullptr;
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    Mat4 model{1.0f};
    Bounds worldBounds;
    float viewDepth = 0.0f;  // camera-space z of the bounds centre
    DrawRange occluders;     // into DrawList::occluderRefs
};

// An item close to a mesh, as the ellipsoid inside its box: the mesh's light dims where it faces
// one, so items that touch shade each other softly, the heap's contact shading.
inline constexpr int kMaxOccluders = 6;  // per mesh; the lit shader's arrays hold as many
struct OccluderDraw {
    Vec3 center{0.0f};
    glm::mat3 toUnit{1.0f};  // world offsets from the centre into the ellipsoid's radii
};

// A soft dark disc lying on a flat receiver under a caster.
struct ShadowDraw {
    uint64_t casterId = 0;
    Vec3 center{0.0f};
    float radius = 0.0f;
    float opacity = 0.0f;
};

// A mesh (by index into the pass's meshes) outlined in a colour (alpha includes the fade).
struct OutlineDraw {
    uint32_t mesh = 0;
    Color color;
};

struct ParticleDraw {
    uint64_t systemId = 0;
    const ParticleSystem* system = nullptr;
};

// A canvas of a pass. A depth-tested one is drawn at `depth` (the camera's normalised device
// depth of its plane, -1 near to 1 far) against the pass's depth, without writing it.
struct CanvasDraw {
    uint32_t canvas = 0;  // index into Renderer2D::canvases()
    bool depthTested = false;
    float depth = 0.0f;
    friend bool operator==(const CanvasDraw&, const CanvasDraw&) = default;
};

// One camera's pass, or the final overlay pass for canvases without a camera (camera nullptr).
struct DrawPass {
    const Camera* camera = nullptr;
    uint64_t cameraSerial = 0;
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec3 cameraPosition{0.0f};
    Quat cameraRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Rect pixelRect;
    CameraClearFlags clearFlags = CameraClearFlags::Nothing;
    Color background;
    DrawRange meshes, shadows, outlines, particles;
    // In drawing order.
    std::vector<CanvasDraw> canvases;
};

struct DrawList {
    std::vector<DrawPass> passes;
    std::vector<MeshDraw> meshes;
    std::vector<ShadowDraw> shadows;
    std::vector<OccluderDraw> occluders;  // each item that shades another, once a frame
    std::vector<uint32_t> occluderRefs;   // into occluders, the meshes' ranges
    std::vector<OutlineDraw> outlines;
    std::vector<ParticleDraw> particles;
    int screenWidth = 0, screenHeight = 0;

    void Clear();
};

// One draw a backend issued, in order: how the two backends are compared.
enum class DrawKind : uint8_t { Clear, Mesh, Shadow, Outline, Particles, Canvas };
struct DrawRecord {
    uint32_t pass = 0;
    DrawKind kind = DrawKind::Mesh;
    uint64_t id = 0;  // renderer id, caster id, particle system id, canvas id; clear: flags
    friend bool operator==(const DrawRecord&, const DrawRecord&) = default;
};

}  // namespace eng
