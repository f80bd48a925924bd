/*
 * Casts camera rays onto a plane: GetPlanCorners turns the viewport corners into rays and
 * GetRayPaneIntersection solves each for its meeting point.
 */
#include "game/board/CameraManager.h"

#include <cmath>
#include <limits>

#include "platform/core/ComponentRegistry.h"

namespace GameMain::Runtime {

HEAP_COMPONENT_NAMED(CameraManager, "CameraManager");

CameraManager::~CameraManager() = default;

void CameraManager::Reflect(eng::Reflector& r) { r.Ref("MainCamera", &CameraManager::MainCamera); }

bool CameraManager::GetRayPaneIntersection(const Plane& plane, const eng::Ray& ray, eng::Vec3& point) {
    const float a = glm::dot(ray.direction, plane.normal);
    if (std::fabs(a) < 8.0f * std::numeric_limits<float>::denorm_min() || a == 0.0f) {
        point = eng::Vec3(0.0f);
        return false;
    }
    // Solves n · (origin + t · direction) + d = 0 for t. From (0, 5, 0) straight down onto y = 0,
    // a is -1 and t = -5 / -1 = 5. A plane behind or through the origin gives t <= 0, a miss.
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
