/*
 * Keeps each live camera in the render registry and does its coordinate math. Cameras enter the
 * registry on construction and leave it on destruction, and the static lookups filter that list by
 * active state. Conversions meet in viewport space: screen points are mapped through pixelRect,
 * world points through the view and the lens settings, and the screen-to-world calls chain the
 * two. Lens shift has to be applied with the same sign and size in the projection matrix and in
 * both point conversions, or picking drifts away from the picture.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/RenderRegistry_internal.h"

namespace eng {

HEAP_COMPONENT(Camera);

namespace {
// Only ever counts up, so a destroyed camera's serial is not handed to a later one.
uint64_t gNextCameraSerial = 1;
}

Camera::Camera() : serial_(gNextCameraSerial++) { RenderRegistry::cameras().push_back(this); }

Camera::~Camera() { RenderRegistry::Remove(RenderRegistry::cameras(), this); }

void Camera::Reflect(Reflector& r) {
    r.Field("orthographic", &Camera::orthographic_);
    r.Field("fieldOfView", &Camera::fieldOfView_);
    r.Field("orthographicSize", &Camera::orthographicSize_);
    r.Field("nearClipPlane", &Camera::near_);
    r.Field("farClipPlane", &Camera::far_);
    r.Field("clearFlags", &Camera::clearFlags_);
    r.Field("backgroundColor", &Camera::background_);
    r.Field("cullingMask", &Camera::cullingMask_);
    r.Field("depth", &Camera::depth_);
    r.Field("isMainCamera", &Camera::isMain_);
    r.Field("lensShift", &Camera::lensShift_);
}

Camera* Camera::main() {
    for (Camera* c : RenderRegistry::cameras()) {
        // With several cameras marked main, the one earliest in the registry wins; a disabled one
        // is passed over.
        if (c->isMain_ && c->isActiveAndEnabled()) return c;
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    AllCameras(out);
    return out;
}

void Camera::AllCameras(std::vector<Camera*>& out) {
    out.clear();
    for (Camera* c : RenderRegistry::cameras()) {
        if (c->isActiveAndEnabled()) out.push_back(c);
    }
    // Serials are unique: the order is total, and a plain sort needs no temporary buffer.
    std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        return a->depth_ != b->depth_ ? a->depth_ < b->depth_ : a->serial_ < b->serial_;
    });
}

Rect Camera::pixelRect() const {
    const float w = float(Screen::width()), h = float(Screen::height());
    const float x0 = std::clamp(rect_.x, 0.0f, 1.0f), y0 = std::clamp(rect_.y, 0.0f, 1.0f);
    // Edges are clamped, not the size, so a rectangle hanging off the screen is cut: x -0.25 with
    // width 0.5 gives edges 0 and 0.25, a quarter of the screen.
    const float x1 = std::clamp(rect_.x + rect_.width, 0.0f, 1.0f), y1 = std::clamp(rect_.y + rect_.height, 0.0f, 1.0f);
    return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

float Camera::aspect() const {
    Rect p = pixelRect();
    // An empty viewport gives 1, which keeps the divisions by aspect elsewhere finite.
    return p.height > 0.0f && p.width > 0.0f ? p.width / p.height : 1.0f;
}

Mat4 Camera::worldToCameraMatrix() const {
    // Rotation and position only: a scaled camera object does not stretch the view.
    const Transform& t = transform();
    Mat4 cameraToWorld = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(cameraToWorld);
}

Mat4 Camera::projectionMatrix() const {
    const float a = aspect();
    if (orthographic_) {
        return glm::orthoLH_NO(-orthographicSize_ * a, orthographicSize_ * a, -orthographicSize_, orthographicSize_,
                               near_, far_);
    }
    Mat4 m = glm::perspectiveLH_NO(fieldOfView_ * Mathf::kDeg2Rad, a, near_, far_);
    // Clip w is the view depth, so a depth-weighted x and y offset is a constant NDC offset.
    m[2][0] += lensShift_.x * 2.0f;
    // Column 2 is multiplied by view depth, which the divide by w takes out again. NDC spans 2
    // units, hence the doubling: a shift of 0.25 moves the picture by 0.5 NDC, a quarter of the
    // view.
    m[2][1] += lensShift_.y * 2.0f;
    return m;
}

Vec3 Camera::ViewportToCameraSpace(Vec3 v) const {
    const float nx = v.x * 2.0f - 1.0f, ny = v.y * 2.0f - 1.0f;
    if (orthographic_) return {nx * orthographicSize_ * aspect(), ny * orthographicSize_, v.z};
    const float tanHalf = std::tan(fieldOfView_ * 0.5f * Mathf::kDeg2Rad);
    // Takes the shift off before scaling by depth, the inverse of what WorldToViewportPoint adds
    // at the end.
    const float sx = nx - lensShift_.x * 2.0f, sy = ny - lensShift_.y * 2.0f;
    return {sx * tanHalf * aspect() * v.z, sy * tanHalf * v.z, v.z};
}

Vec3 Camera::WorldToViewportPoint(Vec3 worldPoint) const {
    const Vec3 p = Vec3(worldToCameraMatrix() * Vec4(worldPoint, 1.0f));
    if (orthographic_) {
        const float halfW = orthographicSize_ * aspect();
        return {p.x / halfW * 0.5f + 0.5f, p.y / orthographicSize_ * 0.5f + 0.5f, p.z};
    }
    const float tanHalf = std::tan(fieldOfView_ * 0.5f * Mathf::kDeg2Rad);
    // A point in the camera plane has no projection; keep the numbers finite.
    const float z = std::fabs(p.z) < 1e-7f ? (p.z < 0.0f ? -1e-7f : 1e-7f) : p.z;
    // The shift is added in viewport units here, so it is not doubled. The returned z is the true
    // depth, not the one nudged away from zero.
    return {p.x / (z * tanHalf * aspect()) * 0.5f + 0.5f + lensShift_.x, p.y / (z * tanHalf) * 0.5f + 0.5f + lensShift_.y,
            p.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewportPoint) const {
    const Transform& t = transform();
    return t.position() + t.rotation() * ViewportToCameraSpace(viewportPoint);
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
    const Rect p = pixelRect();
    // An empty viewport maps to 0 instead of dividing by zero.
    return {p.width > 0 ? (s.x - p.x) / p.width : 0.0f, p.height > 0 ? (s.y - p.y) / p.height : 0.0f, s.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
    const Rect p = pixelRect();
    return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 worldPoint) const { return ViewportToScreenPoint(WorldToViewportPoint(worldPoint)); }

Vec3 Camera::ScreenToWorldPoint(Vec3 screenPoint) const { return ViewportToWorldPoint(ScreenToViewportPoint(screenPoint)); }

Ray Camera::ViewportPointToRay(Vec3 viewportPoint) const {
    // Starts on the near plane, like Unity's rays.
    const Vec3 onNear = ViewportToWorldPoint({viewportPoint.x, viewportPoint.y, near_});
    // A second point one unit deeper gives the direction for both projections: rays fan out in
    // perspective and run parallel in orthographic.
    const Vec3 onFar = ViewportToWorldPoint({viewportPoint.x, viewportPoint.y, near_ + 1.0f});
    return Ray{onNear, glm::normalize(onFar - onNear)};
}

Ray Camera::ScreenPointToRay(Vec3 screenPoint) const { return ViewportPointToRay(ScreenToViewportPoint(screenPoint)); }

}  // namespace eng
