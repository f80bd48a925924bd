#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/mesh/Mesh.h"
#include "platform/render/Highlighter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderRegistry_internal.h"

namespace eng {
namespace {

// A contact shadow's offset from under its item, in item half-sizes.
constexpr float kShadowDrift = 0.3f;

using Planes = std::array<Vec4, 6>;

// The six clip planes of a view-projection matrix, normals pointing inwards.
Planes FrustumPlanes(const Mat4& m) {
    // glm indexes by column first, so m[c][r] gathers row r here. A point is inside when -w <= x
    // <= w, and likewise for y and z, which makes row 3 plus or minus another row a plane whose
    // dot product with the point is not negative.
    const Vec4 r0{m[0][0], m[1][0], m[2][0], m[3][0]};
    const Vec4 r1{m[0][1], m[1][1], m[2][1], m[3][1]};
    const Vec4 r2{m[0][2], m[1][2], m[2][2], m[3][2]};
    const Vec4 r3{m[0][3], m[1][3], m[2][3], m[3][3]};
    return {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
}

bool Inside(const Planes& planes, const Bounds& b) {
    for (const Vec4& p : planes) {
        const Vec3 n{p.x, p.y, p.z};
        // The box's half-size measured along the plane normal. The box is rejected only when
        // wholly behind one plane: with normal (1,0,0), w 0 and extents.x 2, a centre at x = -3
        // fails and one at -1 passes. The normals need no normalising, as both sides scale alike.
        const float reach = glm::dot(glm::abs(n), b.extents);
        if (glm::dot(n, b.center) + p.w < -reach) return false;
    }
    return true;
}

// The & 31 keeps the shift within the 32-bit mask; layer 33 would test bit 1.
bool OnLayer(uint32_t mask, const SceneObject* object) { return (mask >> (object->layer() & 31)) & 1u; }

// Thin in y compared with its width: a floor or a background panel.
bool IsFlat(const Bounds& b) {
    // The limit grows with the narrower side: a 10 by 10 floor has extents of 5 and counts as flat
    // up to a y extent of 0.255. A box with no width or depth is never flat.
    const float across = std::min(b.extents.x, b.extents.z);
    return across > 0.0f && b.extents.y <= 0.05f * across + 0.005f;
}

// Where a point `distance` ahead of the camera lands in normalised device depth, kept inside the
// clip volume so a plane before the near or past the far plane still draws (in front or behind).
float PlaneDepth(const Mat4& projection, float distance) {
    // The view looks along +z, so the distance goes in as z. A w that is zero, negative or NaN
    // fails the test below and gives the front of the volume.
    const Vec4 clip = projection * Vec4(0.0f, 0.0f, distance, 1.0f);
    if (!(clip.w > 1e-6f)) return -1.0f;
    const float z = clip.z / clip.w;
    return std::isfinite(z) ? std::clamp(z, -1.0f, 1.0f) : -1.0f;
}

struct Live {
    MeshRenderer* renderer;
    const Mesh* mesh;
    Mat4 world;
    Bounds bounds;
    bool flat;
};

// A live item as an occluder of its neighbours.
struct Shape {
    size_t live;
    uint32_t layerBit;
    float reach;  // the ellipsoid's longest radius
    OccluderDraw draw;
};

// How far past its surface an item still shades a neighbour, in its longest radius: the shader
// fades the shading out by then, so one entering or leaving the list does not pop.
constexpr float kOcclusionReach = 0.8f;

// The ellipsoid inside an item's box, or nullopt for one too thin to shade anything.
std::optional<Shape> ShapeOf(const Live& l, size_t index) {
    const Bounds local = l.mesh->bounds();
    const Mat4& world = l.world;
    glm::mat3 radii(world);
    for (int axis = 0; axis < 3; ++axis) radii[axis] *= local.extents[axis];
    if (std::abs(glm::determinant(radii)) < 1e-9f) return std::nullopt;
    Shape s;
    s.live = index;
    s.layerBit = 1u << (l.renderer->gameObject()->layer() & 31);
    s.reach = std::max({glm::length(radii[0]), glm::length(radii[1]), glm::length(radii[2])});
    s.draw.center = Vec3(world * Vec4(local.center, 1.0f));
    s.draw.toUnit = glm::inverse(radii);
    return s;
}

// Each item's nearest neighbours that may shade it, found once a frame. The items are sorted
// into a grid of cells as wide as the farthest reach, so that a pair close enough lies in one
// cell or two next to each other, and each such pair is looked at once. Neighbours change slowly:
// while the same renderers are live the shapes follow their items, and the pairs are found again
// only once one has gone a quarter of its size since, at most every kPairEvery frames.
class OccluderPairs {
public:
    void Build(const std::vector<Live>& live) {
        age_ = std::min(age_ + 1, kPairEvery);
        if (SameRenderers(live) && Follow(live) && (!moved_ || age_ < kPairEvery)) return;
        age_ = 0;
        moved_ = false;
        paired_.clear();
        for (const Live& l : live) paired_.push_back(l.renderer);
        found_.clear();
        shapeOf_.assign(live.size(), -1);
        float widest = 0.0f;
        Vec3 lo(1e30f), hi(-1e30f);
        for (size_t i = 0; i < live.size(); ++i) {
            if (live[i].flat || !live[i].renderer->castShadows()) continue;
            if (std::optional<Shape> s = ShapeOf(live[i], i)) {
                widest = std::max(widest, s->reach);
                lo = glm::min(lo, s->draw.center);
                hi = glm::max(hi, s->draw.center);
                found_.push_back(*s);
            }
        }
        shapes_.clear();
        near_.assign(found_.size(), Nearest{});
        if (found_.empty()) return;
        // Far-flung items would ask for a huge grid: wider cells keep it small.
        float cell = std::max(widest * (2.0f + kOcclusionReach), 1e-3f);
        for (;;) {
            dims_ = glm::ivec3(glm::floor((hi - lo) / cell)) + 1;
            if (int64_t(dims_.x) * dims_.y * dims_.z <= kMaxCells) break;
            cell *= 2.0f;
        }
        lo_ = lo;
        cell_ = cell;
        // Counting sort by cell.
        start_.assign(size_t(dims_.x) * dims_.y * dims_.z + 1, 0);
        for (Shape& s : found_) ++start_[size_t(CellOf(s.draw.center)) + 1];
        for (size_t c = 1; c < start_.size(); ++c) start_[c] += start_[c - 1];
        shapes_.resize(found_.size());
        fill_.assign(start_.begin(), start_.end() - 1);
        for (const Shape& s : found_) shapes_[size_t(fill_[size_t(CellOf(s.draw.center))]++)] = s;
        worlds_.clear();
        pairedAt_.clear();
        for (size_t i = 0; i < shapes_.size(); ++i) {
            shapeOf_[shapes_[i].live] = int32_t(i);
            worlds_.push_back(live[shapes_[i].live].world);
            pairedAt_.push_back(shapes_[i].draw.center);
        }

        // Each pair once, from the one first in the order; the three cells along z of a column
        // of the neighbourhood hold one run of shapes.
        for (size_t i = 0; i < shapes_.size(); ++i) {
            const glm::ivec3 at = CellAt(shapes_[i].draw.center);
            const int z0 = std::max(at.z - 1, 0), z1 = std::min(at.z + 1, dims_.z - 1);
            for (int x = std::max(at.x - 1, 0); x <= std::min(at.x + 1, dims_.x - 1); ++x)
                for (int y = std::max(at.y - 1, 0); y <= std::min(at.y + 1, dims_.y - 1); ++y) {
                    const int32_t last = start_[size_t(Index({x, y, z1})) + 1];
                    for (int32_t j = std::max(start_[size_t(Index({x, y, z0}))], int32_t(i) + 1); j < last; ++j)
                        Pair(i, size_t(j));
                }
        }
    }

    // Every item that may shade another, once; Near's numbers index this.
    void Shapes(std::vector<OccluderDraw>& out) const {
        for (const Shape& s : shapes_) out.push_back(s.draw);
    }

    // The items that may shade live renderer `i`, nearest first, appended to `out` as numbers
    // into Shapes, which starts at `first`.
    DrawRange Near(size_t i, uint32_t first, std::vector<uint32_t>& out) const {
        const int32_t own = shapeOf_[i];
        if (own < 0) return {};
        const Nearest& n = near_[size_t(own)];
        const DrawRange range{uint32_t(out.size()), uint32_t(n.count)};
        for (int k = 0; k < n.count; ++k) out.push_back(first + uint32_t(n.best[k].second));
        return range;
    }

private:
    static constexpr int64_t kMaxCells = 1 << 15;
    static constexpr int kPairEvery = 4;

    bool SameRenderers(const std::vector<Live>& live) const {
        if (live.size() != paired_.size()) return false;
        for (size_t i = 0; i < live.size(); ++i)
            if (live[i].renderer != paired_[i]) return false;
        return true;
    }

    // The paired shapes where their items are now (items at rest keep theirs); false when one
    // can no longer shade. Notes when one has gone far enough to change its neighbours.
    bool Follow(const std::vector<Live>& live) {
        for (size_t k = 0; k < shapes_.size(); ++k) {
            Shape& s = shapes_[k];
            const Live& l = live[s.live];
            if (l.world == worlds_[k]) continue;
            std::optional<Shape> now = ShapeOf(l, s.live);
            if (!now || !l.renderer->castShadows()) return false;
            s = *now;
            worlds_[k] = l.world;
            const Vec3 d = s.draw.center - pairedAt_[k];
            if (glm::dot(d, d) > 0.0625f * s.reach * s.reach) moved_ = true;
        }
        return true;
    }

    struct Nearest {
        std::array<std::pair<float, int32_t>, kMaxOccluders> best{};
        int count = 0;
        void Offer(float gap, int32_t shape) {
            if (count == kMaxOccluders && gap >= best[count - 1].first) return;
            int at = count < kMaxOccluders ? count++ : count - 1;
            for (; at > 0 && best[at - 1].first > gap; --at) best[at] = best[at - 1];
            best[at] = {gap, shape};
        }
    };

    int Index(const glm::ivec3& c) const { return (c.x * dims_.y + c.y) * dims_.z + c.z; }
    glm::ivec3 CellAt(const Vec3& p) const {
        return glm::clamp(glm::ivec3(glm::floor((p - lo_) / cell_)), glm::ivec3(0), dims_ - 1);
    }
    int CellOf(const Vec3& p) const { return Index(CellAt(p)); }

    void Pair(size_t i, size_t j) {
        const Shape& a = shapes_[i];
        const Shape& b = shapes_[j];
        if (a.layerBit != b.layerBit) return;
        const Vec3 d = b.draw.center - a.draw.center;
        const float d2 = glm::dot(d, d);
        const float shadesA = a.reach + b.reach * (1.0f + kOcclusionReach);
        const float shadesB = b.reach + a.reach * (1.0f + kOcclusionReach);
        const bool toA = d2 < shadesA * shadesA, toB = d2 < shadesB * shadesB;
        if (!toA && !toB) return;
        const float gap = std::sqrt(d2) - a.reach - b.reach;
        if (toA) near_[i].Offer(gap, int32_t(j));
        if (toB) near_[j].Offer(gap, int32_t(i));
    }

    std::vector<const MeshRenderer*> paired_;  // the live renderers when last paired
    int age_ = kPairEvery;                     // frames since
    bool moved_ = false;                       // an item has gone far since
    std::vector<Shape> found_;      // this frame's, in the renderers' order
    std::vector<Shape> shapes_;     // the same by cell
    std::vector<Mat4> worlds_;      // of shapes_' items, as last followed
    std::vector<Vec3> pairedAt_;    // of shapes_, their centres when paired
    std::vector<Nearest> near_;     // per shape
    std::vector<int32_t> shapeOf_;  // per live renderer, -1 without one
    std::vector<int32_t> start_;    // per cell, its first shape; one more at the end
    std::vector<int32_t> fill_;
    Vec3 lo_{0.0f};
    glm::ivec3 dims_{1};
    float cell_ = 1.0f;
};

// Creation order among equals comes from the index, so a plain sort keeps the stable order
// without the temporary buffer a stable sort asks for every frame.
struct Seen {
    float depth;
    size_t index;
    bool operator<(const Seen& o) const { return depth != o.depth ? depth < o.depth : index < o.index; }
};

}  // namespace

struct RenderSystem::Scratch {
    std::vector<Live> live;
    std::vector<Camera*> cameras;
    std::vector<uint8_t> drawnCanvas;
    std::vector<int32_t> meshIndexOf;
    std::vector<Seen> seen;
    std::vector<size_t> receivers;
    OccluderPairs occluders;
    std::vector<MeshRenderer*> outlined;
    std::vector<std::vector<CanvasDraw>> canvasLists;  // the last frame's, emptied, for reuse
};

RenderSystem::RenderSystem(std::unique_ptr<RenderDevice> device)
    : device_(std::move(device)), scratch_(std::make_unique<Scratch>()) {}

RenderSystem::~RenderSystem() = default;

RenderSystem* RenderSystem::Active() {
    World* world = World::Active();
    return world ? world->GetSystem<RenderSystem>() : nullptr;
}

void RenderSystem::BuildDrawList(const Renderer2D& ui, DrawList& out) {
    Scratch scratch;
    BuildDrawList(ui, out, scratch);
}

void RenderSystem::BuildDrawList(const Renderer2D& ui, DrawList& out, Scratch& scratch) {
    for (DrawPass& pass : out.passes) {
        if (pass.canvases.capacity() == 0) continue;
        pass.canvases.clear();
        scratch.canvasLists.push_back(std::move(pass.canvases));
    }
    out.Clear();
    out.screenWidth = Screen::width();
    out.screenHeight = Screen::height();
    auto canvasList = [&scratch] {
        std::vector<CanvasDraw> list;
        if (!scratch.canvasLists.empty()) {
            list = std::move(scratch.canvasLists.back());
            scratch.canvasLists.pop_back();
        }
        return list;
    };
    auto byOrder = [&ui](const CanvasDraw& a, const CanvasDraw& b) {
        const int oa = ui.canvases()[a.canvas].sortingOrder, ob = ui.canvases()[b.canvas].sortingOrder;
        return oa != ob ? oa < ob : a.canvas < b.canvas;
    };

    // Renderers that can be drawn at all this frame.
    std::vector<Live>& live = scratch.live;
    live.clear();
    for (MeshRenderer* r : RenderRegistry::renderers()) {
        if (!r->isActiveAndEnabled()) continue;
        const Mesh* mesh = r->mesh();
        if (!mesh || mesh->empty()) continue;
        const Mat4 world = r->localToWorldMatrix();
        const Bounds b = MeshRenderer::WorldBounds(mesh->bounds(), world);
        live.push_back({r, mesh, world, b, IsFlat(b)});
    }

    scratch.occluders.Build(live);
    const uint32_t firstOccluder = uint32_t(out.occluders.size());
    scratch.occluders.Shapes(out.occluders);

    Camera::AllCameras(scratch.cameras);
    std::vector<uint8_t>& drawnCanvas = scratch.drawnCanvas;
    drawnCanvas.assign(ui.canvases().size(), 0);
    std::vector<int32_t>& meshIndexOf = scratch.meshIndexOf;
    meshIndexOf.resize(live.size());
    for (const Camera* camera : scratch.cameras) {
        DrawPass pass;
        pass.canvases = canvasList();
        pass.camera = camera;
        pass.cameraSerial = camera->serial();
        pass.view = camera->worldToCameraMatrix();
        pass.projection = camera->projectionMatrix();
        pass.cameraPosition = camera->transform().position();
        pass.cameraRotation = camera->transform().rotation();
        pass.pixelRect = camera->pixelRect();
        pass.clearFlags = camera->clearFlags();
        pass.background = camera->backgroundColor();
        if (pass.pixelRect.width <= 0.0f || pass.pixelRect.height <= 0.0f) continue;
        const Planes planes = FrustumPlanes(pass.projection * pass.view);
        const uint32_t mask = camera->cullingMask();

        // Opaque meshes, front to back so hidden pixels are rejected early; ties keep creation order.
        std::fill(meshIndexOf.begin(), meshIndexOf.end(), -1);
        std::vector<Seen>& seen = scratch.seen;
        seen.clear();
        for (size_t i = 0; i < live.size(); ++i) {
            const Live& l = live[i];
            if (!OnLayer(mask, l.renderer->gameObject()) || !Inside(planes, l.bounds)) continue;
            seen.push_back({(pass.view * Vec4(l.bounds.center, 1.0f)).z, i});
        }
        std::sort(seen.begin(), seen.end());
        pass.meshes.first = uint32_t(out.meshes.size());
        for (const auto& [depth, i] : seen) {
            const Live& l = live[i];
            MeshDraw d;
            d.rendererId = l.renderer->id();
            d.renderer = l.renderer;
            d.mesh = l.mesh;
            d.material = l.renderer->sharedMaterial().get();
            d.model = l.world;
            d.worldBounds = l.bounds;
            d.viewDepth = depth;
            if (!l.flat && l.renderer->receiveShadows()) d.occluders = scratch.occluders.Near(i, firstOccluder, out.occluderRefs);
            meshIndexOf[i] = int32_t(out.meshes.size());
            out.meshes.push_back(d);
        }
        pass.meshes.count = uint32_t(out.meshes.size()) - pass.meshes.first;

        // Contact shadows: a blob under each caster on the highest flat receiver below it.
        pass.shadows.first = uint32_t(out.shadows.size());
        std::vector<size_t>& receivers = scratch.receivers;
        receivers.clear();
        for (size_t i = 0; i < live.size(); ++i) {
            if (live[i].flat && meshIndexOf[i] >= 0 && live[i].renderer->receiveShadows()) receivers.push_back(i);
        }
        for (const Live& caster : live) {
            if (receivers.empty()) break;
            if (caster.flat || !caster.renderer->castShadows() || !OnLayer(mask, caster.renderer->gameObject())) continue;
            const Vec3 c = caster.bounds.center;
            const float bottom = caster.bounds.min().y;
            float bestTop = -1e30f;
            bool found = false;
            for (size_t i : receivers) {
                const Live& r = live[i];
                const Vec3 mn = r.bounds.min(), mx = r.bounds.max();
                if (c.x < mn.x || c.x > mx.x || c.z < mn.z || c.z > mx.z) continue;
                const float top = mx.y;
                if (top <= bottom + 0.05f && top > bestTop) {
                    bestTop = top;
                    found = true;
                }
            }
            if (!found) continue;
            const float footprint = std::max(caster.bounds.extents.x, caster.bounds.extents.z);
            const float gap = std::max(0.0f, bottom - bestTop);
            // Higher above the floor: wider and fainter.
            const float fade = Mathf::Clamp01(1.0f - gap / (footprint * 3.0f + 0.5f));
            if (fade <= 0.0f) continue;
            ShadowDraw s;
            s.casterId = caster.renderer->id();
            // Away from the key light, which comes from the upper left: to the right and towards
            // the viewer, further the higher the item stands.
            const float drift = footprint * (kShadowDrift + 0.3f * (1.0f - fade));
            s.center = {c.x + drift, bestTop + 0.002f, c.z - drift * 0.7f};
            s.radius = footprint * (1.45f + 0.5f * (1.0f - fade));
            s.opacity = 0.55f * fade;
            out.shadows.push_back(s);
        }
        pass.shadows.count = uint32_t(out.shadows.size()) - pass.shadows.first;

        // Outlines of highlighted objects drawn in this pass.
        pass.outlines.first = uint32_t(out.outlines.size());
        for (Highlighter* h : RenderRegistry::highlighters()) {
            if (!h->isActiveAndEnabled() || !h->isOn()) continue;
            h->gameObject()->GetComponentsInChildren(scratch.outlined);
            for (MeshRenderer* r : scratch.outlined) {
                for (size_t i = 0; i < live.size(); ++i) {
                    if (live[i].renderer == r && meshIndexOf[i] >= 0) {
                        out.outlines.push_back({uint32_t(meshIndexOf[i]), h->drawnColor()});
                    }
                }
            }
        }
        pass.outlines.count = uint32_t(out.outlines.size()) - pass.outlines.first;

        // Canvases of this camera, by sorting order.
        for (uint32_t i = 0; i < ui.canvases().size(); ++i) {
            const Canvas2D& c = ui.canvases()[i];
            if (c.camera != camera) continue;
            CanvasDraw d;
            d.canvas = i;
            if (c.planeDistance) {
                d.depthTested = true;
                d.depth = PlaneDepth(pass.projection, *c.planeDistance);
            }
            pass.canvases.push_back(d);
            drawnCanvas[i] = 1;
        }
        std::sort(pass.canvases.begin(), pass.canvases.end(), byOrder);

        // Particles after the canvases: bursts show over the panel they celebrate.
        pass.particles.first = uint32_t(out.particles.size());
        for (ParticleSystem* ps : RenderRegistry::particleSystems()) {
            if (!ps->isActiveAndEnabled() || !ps->isPlaying() || !OnLayer(mask, ps->gameObject())) continue;
            out.particles.push_back({ps->id(), ps});
        }
        pass.particles.count = uint32_t(out.particles.size()) - pass.particles.first;
        out.passes.push_back(std::move(pass));
    }

    // Canvases whose camera does not render this frame go over everything.
    DrawPass overlay;
    overlay.canvases = canvasList();
    overlay.pixelRect = {0, 0, float(out.screenWidth), float(out.screenHeight)};
    overlay.projection = Mat4(1.0f);
    for (uint32_t i = 0; i < ui.canvases().size(); ++i) {
        if (!drawnCanvas[i]) overlay.canvases.push_back({i});
    }
    std::sort(overlay.canvases.begin(), overlay.canvases.end(), byOrder);
    if (!overlay.canvases.empty()) out.passes.push_back(std::move(overlay));
    else if (overlay.canvases.capacity() > 0) scratch.canvasLists.push_back(std::move(overlay.canvases));
}

// The order matters. The queue is cleared only after the backend has used the canvas indices in
// the list, and the visibility hooks run last because they may destroy objects the list points to.
// Anything a hook queues then belongs to the next frame.
void RenderSystem::Render() {
    BuildDrawList(ui_, list_, *scratch_);
    if (drawing_) device_->RenderFrame(list_, ui_, record_);
    ui_.Clear();
    UpdateVisibility();
}

void RenderSystem::UpdateVisibility() {
    visibleIds_.clear();
    // A renderer seen by two cameras appears twice, which does not disturb the binary search.
    for (const MeshDraw& d : list_.meshes) visibleIds_.push_back(d.rendererId);
    std::sort(visibleIds_.begin(), visibleIds_.end());

    // Hooks may move, create or destroy objects: decide first, call after.
    std::vector<Ref<MeshRenderer>>& leaving = leaving_;
    leaving.clear();
    for (MeshRenderer* r : RenderRegistry::renderers()) {
        const bool now = std::binary_search(visibleIds_.begin(), visibleIds_.end(), r->id());
        const bool alive = r->IsAlive() && r->gameObject() && r->gameObject()->activeInHierarchy();
        // A renderer that was destroyed or deactivated loses its visible flag without a hook; only
        // one still active in the scene is reported.
        if (r->visible_ && !now && alive) leaving.push_back(r->ref<MeshRenderer>());
        r->visible_ = now && alive;
    }
    for (const Ref<MeshRenderer>& r : leaving) {
        // An earlier hook may have destroyed this renderer, so the reference is checked again
        // before use.
        if (!r) continue;
        for (Component* c : r->gameObject()->components()) {
            if (c->IsAlive() && c->isActiveAndEnabled()) c->OnBecameInvisible();
        }
    }
}

}  // namespace eng
