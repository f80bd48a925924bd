/*
 * Draws an image as a frame around a rectangular hole. SetTarget requests a recalculation,
 * _RefreshView turns the target's world corners into a box in the mask's local space, and
 * _SetTarget stores that box and asks for a new mesh, which PopulateMesh builds from it. The hole
 * is measured only on such a request, so a target that moves later needs another SetTarget call.
 */
#include "game/screens/HollowOutMask.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

namespace GameMain::Runtime {

namespace {

float SquaredLength(eng::Vec3 v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

bool IsZero(eng::Vec3 v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

// Vertex colours travel as 8-bit channels.
float Quantised(float c) { return std::round(std::clamp(c, 0.0f, 1.0f) * 255.0f) / 255.0f; }

}  // namespace

void HollowOutMask::Reflect(eng::Reflector& r) { eng::Image::Reflect(r); }

void HollowOutMask::Awake() {
    eng::Image::Awake();
    _cacheTrans = &transform();
}

// Two zero corners stand for no hole; a hole with just one corner at the origin still counts.
bool HollowOutMask::HasHole() const { return !(IsZero(_targetMin) && IsZero(_targetMax)); }

void HollowOutMask::SetTarget(eng::RectTransform* target) {
    _canRefresh = true;
    _target = target;
    _RefreshView();
}

void HollowOutMask::_RefreshView() {
    if (!_canRefresh) return;
    // Cleared before the work, so one request gives one recalculation.
    _canRefresh = false;
    eng::RectTransform* target = _target.Get();
    if (!target) {
        // Written directly, not through _SetTarget, so a rebuild is requested even if there was no
        // hole before.
        _targetMin = eng::Vec3{0.0f};
        _targetMax = eng::Vec3{0.0f};
        SetVerticesDirty();
        return;
    }
    // Falls back to the live transform when SetTarget runs before Awake has filled the cache.
    const eng::Transform& own = _cacheTrans ? *_cacheTrans : transform();
    eng::Vec3 corners[4];
    target->GetWorldCorners(corners);
    // The box starts from a real corner; starting from zero would stretch it to include the mask's
    // origin.
    eng::Vec3 low = own.InverseTransformPoint(corners[0]);
    eng::Vec3 high = low;
    for (const eng::Vec3& corner : corners) {
        const eng::Vec3 p = own.InverseTransformPoint(corner);
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    const eng::Vec3 centre = (low + high) * 0.5f;
    const eng::Vec3 extents = (high - low) * 0.5f;
    _SetTarget(centre - extents, centre + extents);
}

void HollowOutMask::_SetTarget(eng::Vec3 tarMin, eng::Vec3 tarMax) {
    // Both corners must be almost unmoved, within 1e-5 units, to skip the rebuild.
    if (SquaredLength(tarMin - _targetMin) < kSameCornerSquared &&
        SquaredLength(tarMax - _targetMax) < kSameCornerSquared)
        return;
    _targetMin = tarMin;
    _targetMax = tarMax;
    SetVerticesDirty();
}

void HollowOutMask::PopulateMesh(eng::UiMesh& mesh) {
    if (!HasHole()) {
        eng::Image::PopulateMesh(mesh);
        return;
    }
    mesh.Clear();
    const eng::Rect r = rectTransform()->rect();
    const eng::Vec2 pivot = rectTransform()->pivot();
    const float w = r.width, h = r.height, px = pivot.x, py = pivot.y;
    const eng::Color c{Quantised(color.r), Quantised(color.g), Quantised(color.b), Quantised(color.a)};
    // Local space has its origin at the pivot: a width of 100 spans -50 to 50 with pivot 0.5, and
    // 0 to 100 with pivot 0. Points 0 to 3 are the outer corners clockwise from the top left, 4 to
    // 7 the hole's in the same order, which the triangle indices rely on.
    const eng::Vec2 points[8] = {
        {-px * w, (1 - py) * h}, {(1 - px) * w, (1 - py) * h}, {(1 - px) * w, -py * h}, {-px * w, -py * h},
        {_targetMin.x, _targetMax.y}, {_targetMax.x, _targetMax.y}, {_targetMax.x, _targetMin.y},
        {_targetMin.x, _targetMin.y}};
    for (const eng::Vec2& p : points) {
        eng::UiVertex v;
        v.position = p;
        v.color = c;
        mesh.AddVertex(v);
    }
    // A frame of four trapezoids between the outer rectangle and the hole.
    constexpr uint32_t kTriangles[8][3] = {{4, 0, 1}, {4, 1, 5}, {5, 1, 2}, {5, 2, 6},
                                           {6, 2, 3}, {6, 3, 7}, {7, 3, 0}, {7, 0, 4}};
    // For example, {4, 0, 1} and {4, 1, 5} fill the strip above the hole; no triangle spans 4, 5,
    // 6 and 7.
    for (const auto& t : kTriangles) mesh.AddTriangle(t[0], t[1], t[2]);
}

}  // namespace GameMain::Runtime
