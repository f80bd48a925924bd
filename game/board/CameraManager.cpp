/*
 * Solves for the camera distance and lens shift that fit a world box into a screen rectangle, and
 * intersects viewport rays with planes. LateUpdate compares the stored screen revision with the
 * current one and frames again when they differ. FrameHeap takes its rectangle from HeapViewRect,
 * refines the distance by repeated projection and sets the shift last, since the shift depends on
 * the final distance. The plane methods share no state with the framing.
 */
#include "game/board/CameraManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Screen.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/SafeArea.h"

namespace GameMain::Runtime {

HEAP_COMPONENT_NAMED(CameraManager, "CameraManager");

CameraManager::~CameraManager() = default;

void CameraManager::Reflect(eng::Reflector& r) {
    r.Ref("MainCamera", &CameraManager::MainCamera);
    r.Field("HeapMin", &CameraManager::HeapMin);
    r.Field("HeapMax", &CameraManager::HeapMax);
    r.Field("ViewTop", &CameraManager::ViewTop);
    r.Field("ViewBottom", &CameraManager::ViewBottom);
    r.Field("ViewSide", &CameraManager::ViewSide);
    r.Field("ColumnAspect", &CameraManager::ColumnAspect);
}

void CameraManager::Start() { FrameHeap(); }

void CameraManager::LateUpdate() {
    if (!framed_ || framedRevision_ != eng::Screen::revision()) FrameHeap();
}

eng::Rect CameraManager::HeapViewRect() const {
    const eng::Rect column = eng::SafeArea::ScreenRect(ColumnAspect);
    const float scale = eng::CanvasScaler::ScaleToFit(eng::CanvasScaler::kReferenceResolution, eng::Screen::safeArea().size());
    const float x0 = column.xMin() + ViewSide * scale, x1 = column.xMax() - ViewSide * scale;
    const float y0 = column.yMin() + ViewBottom * scale, y1 = column.yMax() - ViewTop * scale;
    // A 1080 x 1920 column at scale 1 leaves 1040 x 885 pixels. The floor of one pixel keeps
    // FrameHeap's divisions by the view's width and height away from zero on tiny screens.
    return {x0, y0, std::max(1.0f, x1 - x0), std::max(1.0f, y1 - y0)};
}

void CameraManager::FrameHeap() {
    framedRevision_ = eng::Screen::revision();
    framed_ = true;
    eng::Camera* camera = MainCamera.Get();
    // An orthographic picture does not change size with distance, so the search below would have
    // nothing to work on.
    if (!camera || camera->orthographic()) return;
    eng::Transform& t = camera->transform();
    const eng::Quat rotation = t.rotation();
    const eng::Quat toCamera = glm::inverse(rotation);
    const eng::Vec3 forward = rotation * eng::Vec3{0, 0, 1};
    const eng::Vec3 target = (HeapMin + HeapMax) * 0.5f;

    // The view rectangle in tangents of the camera's angles (x right, y up) before any shift.
    const float tanHalf = std::tan(camera->fieldOfView() * 0.5f * eng::Mathf::kDeg2Rad);
    const float aspect = camera->aspect();
    const eng::Rect screen = camera->pixelRect();
    const eng::Rect view = HeapViewRect();
    auto toNdcX = [&](float px) { return (px - screen.x) / screen.width * 2.0f - 1.0f; };
    auto toNdcY = [&](float py) { return (py - screen.y) / screen.height * 2.0f - 1.0f; };
    const float viewX0 = toNdcX(view.xMin()), viewX1 = toNdcX(view.xMax());
    const float viewY0 = toNdcY(view.yMin()), viewY1 = toNdcY(view.yMax());

    // The box's corners in tangents seen from `distance` in front of its middle.
    struct Bounds {
        float x0, x1, y0, y1;
    };
    auto project = [&](float distance) {
        const eng::Vec3 position = target - forward * distance;
        Bounds b{1e9f, -1e9f, 1e9f, -1e9f};
        for (int i = 0; i < 8; ++i) {
            // The three bits of i pick min or max per axis: i = 5 takes max x, min y and max z.
            const eng::Vec3 corner{(i & 1) ? HeapMax.x : HeapMin.x, (i & 2) ? HeapMax.y : HeapMin.y,
                                   (i & 4) ? HeapMax.z : HeapMin.z};
            const eng::Vec3 q = toCamera * (corner - position);
            // A corner level with or behind the camera would divide by zero or flip its sign; the
            // small positive depth makes it look huge instead, which pushes the camera back.
            const float z = std::max(q.z, 1e-3f);
            const float x = q.x / z / (tanHalf * aspect), y = q.y / z / tanHalf;  // NDC without shift
            b = {std::min(b.x0, x), std::max(b.x1, x), std::min(b.y0, y), std::max(b.y1, y)};
        }
        return b;
    };
    // The picture's size goes nearly as 1 / distance: a few rounds settle it to well under a pixel.
    float distance = std::max(glm::length(t.position() - target), 1.0f);
    Bounds b = project(distance);
    for (int round = 0; round < 8; ++round) {
        // The tighter axis decides, so the box fits in both. A box spanning 1.2 in a view of 0.8
        // gives 1.5, and a distance of 10 becomes 15; below 1 the camera moves closer.
        const float need = std::max((b.x1 - b.x0) / (viewX1 - viewX0), (b.y1 - b.y0) / (viewY1 - viewY0));
        // The clamp needs the near plane plus 1 to be no more than half the far plane.
        distance = std::clamp(distance * need, camera->nearClipPlane() + 1.0f, camera->farClipPlane() * 0.5f);
        b = project(distance);
    }
    t.SetPosition(target - forward * distance);
    // Shift the picture so the box's middle lands on the view rectangle's middle.
    camera->SetLensShift({((viewX0 + viewX1) - (b.x0 + b.x1)) * 0.25f, ((viewY0 + viewY1) - (b.y0 + b.y1)) * 0.25f});
}

bool CameraManager::GetRayPaneIntersection(const Plane& plane, const eng::Ray& ray, eng::Vec3& point) {
    const float a = glm::dot(ray.direction, plane.normal);
    // A ray parallel to the plane has no single meeting point and must leave before the division.
    if (std::fabs(a) < 8.0f * std::numeric_limits<float>::denorm_min() || a == 0.0f) {
        point = eng::Vec3(0.0f);
        return false;
    }
    // From height 10 straight down onto the plane y = 0, a is -1 and t is 10; a negative t lies
    // behind the origin.
    const float t = (-glm::dot(ray.origin, plane.normal) - plane.distance) / a;
    if (t > 0.0f) {
        point = ray.origin + glm::normalize(ray.direction) * t;
        return true;
    }
    point = eng::Vec3(0.0f);
    return false;
}

bool CameraManager::GetPlanCorners(const Plane& plane, const eng::Camera& camera,
                                   std::array<eng::Vec3, 4>& corners) const {
    corners = {};
    const eng::Vec2 viewport[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        const eng::Ray ray = camera.ViewportPointToRay(eng::Vec3(viewport[i], 0.0f));
        if (!GetRayPaneIntersection(plane, ray, corners[static_cast<size_t>(i)])) return false;
    }
    return true;
}

}  // namespace GameMain::Runtime
