#pragma once
// The main camera and the play field. It frames the box with the heap in the part of the screen
// the level screen leaves free, between the status row at the top and the tray and props at
// the bottom, in the middle column of a wide screen, at every screen shape: the camera keeps its
// angle and field of view, moves nearer or further, and shifts its picture (lens shift) so the
// heap sits in that part. It frames again whenever the screen's size or safe area changes.
// It also finds where camera rays meet a plane. A plane is a unit normal n and a distance d:
// the points p with n · p + d = 0.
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
    void Start() override;
    void LateUpdate() override;

    // --- framing ---
    // The screen rectangle (pixels, bottom-left origin) the heap is framed into.
    eng::Rect HeapViewRect() const;
    // Places the camera so the heap's box fills HeapViewRect, now.
    void FrameHeap();

    // --- planes ---
    // The points where the rays through the viewport corners (0,0), (1,0), (0,1), (1,1) meet the
    // plane, in that order; false at the first ray that misses (later corners stay zero).
    bool GetPlanCorners(const Plane& plane, const eng::Camera& camera, std::array<eng::Vec3, 4>& corners) const;
    // The point in front of the ray's origin where it meets the plane; false and zero otherwise.
    static bool GetRayPaneIntersection(const Plane& plane, const eng::Ray& ray, eng::Vec3& point);

    eng::Ref<eng::Camera> MainCamera;  // the camera FrameHeap places; the plane operations take theirs
    // The world box kept in view: inside the walls, from the floor to the top of a heap.
    eng::Vec3 HeapMin{-2.8f, 0.0f, -3.0f};
    eng::Vec3 HeapMax{2.8f, 1.5f, 3.6f};
    // What the level screen takes, in reference-canvas units (1080 x 1920, scaled by the
    // tighter side of the safe area): the status row above, the tray and props below, a margin
    // at the sides; and the widest column (width over height) it lays itself out in.
    float ViewTop = 330.0f;
    float ViewBottom = 705.0f;
    float ViewSide = 20.0f;
    float ColumnAspect = 0.75f;

private:
    unsigned framedRevision_ = 0;
    bool framed_ = false;
};

}  // namespace GameMain::Runtime
