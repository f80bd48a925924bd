#pragma once
// Where camera rays meet a plane: the game controller uses it to fit the box's side walls to the
// floor seen at the screen's bottom corners. A plane is a unit normal n and a distance d: the
// points p with n · p + d = 0.
#include <array>

#include "hub/MonoSingleton.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"

namespace GameMain::Runtime {

struct Plane {
    eng::Vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;
};

class CameraManager : public MonoSingleton<CameraManager> {
public:
    static void Reflect(eng::Reflector& r);
    ~CameraManager() override;

    // --- planes ---
    // The points where the rays through the viewport corners (0,0), (1,0), (0,1), (1,1) meet the
    // plane, in that order; false at the first ray that misses (later corners stay zero).
    bool GetPlanCorners(const Plane& plane, const eng::Camera& camera, std::array<eng::Vec3, 4>& corners) const;
    // The point in front of the ray's origin where it meets the plane; false and zero otherwise.
    static bool GetRayPaneIntersection(const Plane& plane, const eng::Ray& ray, eng::Vec3& point);

    eng::Ref<eng::Camera> MainCamera;  // the scene's main camera; the operations take theirs
};

}  // namespace GameMain::Runtime
