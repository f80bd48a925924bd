/*
 * Places root canvases in the world, converts between world points and screen pixels, and lists
 * the roots in draw order. Placement and both conversions share scaleFactor, so they agree only
 * while the root stands where Place last put it. Cached look-ups are checked against the counter
 * that MarkCanvasesChanged moves on, so whatever affects the listing without its own check in
 * StillValid has to call it.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTree_internal.h"

namespace eng {

HEAP_COMPONENT(Canvas);

namespace {
std::vector<std::string>& SortingLayers() {
    static std::vector<std::string> layers = {"Default", "UI"};
    return layers;
}
}  // namespace

void Canvas::Reflect(Reflector& r) {
    r.Field("renderMode", &Canvas::renderMode);
    r.Ref("worldCamera", &Canvas::worldCamera);
    r.Field("sortingLayerName", &Canvas::sortingLayerName);
    r.Field("sortingOrder", &Canvas::sortingOrder);
    r.Field("planeDistance", &Canvas::planeDistance);
    r.Field("overrideSorting", &Canvas::overrideSorting);
}

Canvas::Canvas() { ui_internal::MarkCanvasesChanged(); }
Canvas::~Canvas() { ui_internal::MarkCanvasesChanged(); }

void Canvas::Awake() {
    if (!gameObject()->GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
    if (isRootCanvas()) UpdatePlacement();
}

void Canvas::OnEnable() { ui_internal::MarkCanvasesChanged(); }
void Canvas::OnDisable() { ui_internal::MarkCanvasesChanged(); }

// A missing scaler is cached too, as null, so a canvas without one doesn't search its components
// on every call. The initial all-ones stamp makes the first call look it up.
const CanvasScaler* Canvas::scaler() const {
    const uint64_t now = ui_internal::CanvasChanges();
    if (scalerSeen_ != now) {
        scaler_ = gameObject()->GetComponent<CanvasScaler>();
        scalerSeen_ = now;
    }
    return scaler_;
}

bool Canvas::isRootCanvas() const {
    if (overrideSorting) return true;
    for (Transform* p = transform().parent(); p; p = p->parent())
        if (p->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    for (Transform* t = &transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->isRootCanvas()) return c;
    return this;
}

// The factor comes from the safe area, while canvasSize divides the whole screen by it: a 1920 by
// 1080 screen at factor 2 is 960 by 540 canvas units.
float Canvas::scaleFactor() const {
    const CanvasScaler* s = scaler();
    if (!s) return 1.0f;
    const Rect safe = Screen::safeArea();
    return s->ComputeScaleFactor(safe.width, safe.height);
}

Vec2 Canvas::canvasSize() const {
    return Vec2{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())} / scaleFactor();
}

// Local coordinates count from the canvas's middle, hence the half screen added. At factor 2 on a
// 1920 by 1080 screen, local (100, 0) lands on pixel (1160, 540).
Vec2 Canvas::WorldToScreen(Vec3 world) const {
    const Vec3 local = transform().InverseTransformPoint(world);
    const Vec2 half{Screen::width() * 0.5f, Screen::height() * 0.5f};
    return Vec2{local.x, local.y} * scaleFactor() + half;
}

Vec3 Canvas::ScreenToWorld(Vec2 screen) const {
    const Vec2 half{Screen::width() * 0.5f, Screen::height() * 0.5f};
    const Vec2 local = (screen - half) / scaleFactor();
    return transform().TransformPoint({local.x, local.y, 0});
}

void Canvas::UpdatePlacement() {
    if (isRootCanvas()) Place();
}

void Canvas::Place() {
    const float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
    Transform& t = transform();
    Camera* cam = worldCamera.Get();
    Vec3 position, unitX;
    Quat rotation = Rotation::Identity();
    if (renderMode == RenderMode::ScreenSpaceCamera && cam) {
        // Unity's screen-space-camera canvas: a plane facing the camera at planeDistance,
        // one canvas unit covering scaleFactor screen pixels.
        position = cam->ScreenToWorldPoint({sw * 0.5f, sh * 0.5f, planeDistance});
        // The world-space step between two neighbouring pixels at planeDistance; its length is the
        // size of one pixel there.
        unitX = cam->ScreenToWorldPoint({sw * 0.5f + 1, sh * 0.5f, planeDistance}) - position;
        rotation = cam->transform().rotation();
    } else {
        position = {sw * 0.5f, sh * 0.5f, 0};
        unitX = {1, 0, 0};
    }
    // World units per pixel times pixels per canvas unit: 0.01 per pixel at factor 2 makes one
    // canvas unit 0.02 long. An overlay has one world unit per pixel, so this is the factor
    // itself.
    const float worldPerUnit = glm::length(unitX) * scaleFactor();
    t.SetPosition(position);
    t.SetRotation(rotation);
    const Vec3 parentScale = t.parent() ? t.parent()->lossyScale() : Vec3{1.0f};
    // Only a local scale can be set, so the parent's scale is divided out to leave worldPerUnit as
    // the resulting world scale.
    t.SetLocalScale(Vec3{worldPerUnit} / parentScale);
}

int Canvas::sortingLayerValue() const {
    const auto& layers = SortingLayers();
    const auto it = std::find(layers.begin(), layers.end(), sortingLayerName);
    return it == layers.end() ? 0 : static_cast<int>(it - layers.begin());
}

// Sort keys depend on layer positions, so lists already collected must be rebuilt.
void Canvas::SetSortingLayers(std::vector<std::string> names) {
    SortingLayers() = std::move(names);
    ui_internal::MarkCanvasesChanged();
}

// The list is fresh on each call, so this walks the whole scene; a kept RootCanvasList reuses its
// result.
std::vector<Canvas*> Canvas::SortedRootCanvases() {
    RootCanvasList list;
    return list.Collect();
}

// The counters are compared before any listed pointer is followed: a destroyed canvas moves the
// change counter, so the loop below never reaches a dangling entry.
bool RootCanvasList::StillValid() const {
    if (!listed_ || world_ != World::Active() || canvases_ != ui_internal::CanvasChanges() ||
        hierarchy_ != Transform::hierarchyChanges())
        return false;
    for (size_t i = 0; i < sorted_.size(); ++i)
        if (sorted_[i]->sortingOrder != seen_[i].order || sorted_[i]->overrideSorting != seen_[i].overrideSorting) return false;
    return true;
}

const std::vector<Canvas*>& RootCanvasList::Collect() {
    if (StillValid()) return sorted_;
    World* w = World::Active();
    world_ = w;
    canvases_ = ui_internal::CanvasChanges();
    hierarchy_ = Transform::hierarchyChanges();
    listed_ = true;
    sorted_.clear();
    if (w) {
        for (const auto& root : w->roots()) {
            root->GetComponentsInChildren(found_);
            for (Canvas* c : found_)
                if (c->isActiveAndEnabled() && c->isRootCanvas()) sorted_.push_back(c);
        }
    }
    // Each canvas's layer looked up once (a name look-up), not at every comparison.
    keys_.clear();
    // The layer fills the high part and the order the low part, so a negative order can't drop a
    // canvas into a lower layer: layer 1 with order -5 gives 4294967291, above the 2147483647 that
    // layer 0 can reach.
    for (const Canvas* c : sorted_)
        keys_.push_back(static_cast<int64_t>(c->sortingLayerValue()) * (int64_t{1} << 32) + c->sortingOrder);
    // Stable, so canvases of equal order keep scene (hierarchy) order; an insertion sort is, and
    // for the few canvases of a scene it needs no buffer (std::stable_sort takes one every call).
    for (size_t i = 1; i < sorted_.size(); ++i) {
        // The strict comparison stops at equal keys, which keeps the sort stable. Both arrays are
        // swapped together so that each key stays with its canvas.
        for (size_t j = i; j > 0 && keys_[j] < keys_[j - 1]; --j) {
            std::swap(sorted_[j], sorted_[j - 1]);
            std::swap(keys_[j], keys_[j - 1]);
        }
    }
    // Recorded after sorting, because StillValid compares seen_ and sorted_ index by index.
    seen_.clear();
    for (const Canvas* c : sorted_) seen_.push_back({c->sortingOrder, c->overrideSorting});
    return sorted_;
}

}  // namespace eng
