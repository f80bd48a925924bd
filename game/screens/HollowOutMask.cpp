/*
 * Measures a UI element, stores its bounds as two corners in the mask's local space, and builds
 * the dark layer's mesh around them. SetTarget requests the measurement and _RefreshView carries
 * it out at once, passing the result to _SetTarget, which drops a negligible change. PopulateMesh
 * reads the stored corners, not the element, so an element that moves or is resized needs another
 * SetTarget before the hole follows.
 */
#include "game/screens/HollowOutMask.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

bool HollowOutMask::HasHole() const { return !(IsZero(_targetMin) && IsZero(_targetMax)); }

void HollowOutMask::SetTarget(eng::RectTransform* target) {
    _canRefresh = true;
    _target = target;
    _RefreshView();
}

void HollowOutMask::_RefreshView() {
    if (!_canRefresh) return;
    _canRefresh = false;
    eng::RectTransform* target = _target.Get();
    if (!target) {
        _targetMin = eng::Vec3{0.0f};
        _targetMax = eng::Vec3{0.0f};
        SetVerticesDirty();
        return;
    }
    // The cache is filled in Awake; the fallback serves a SetTarget that comes earlier.
    const eng::Transform& own = _cacheTrans ? *_cacheTrans : transform();
    eng::Vec3 corners[4];
    target->GetWorldCorners(corners);
    // Seeded with a real corner: starting from zero would stretch the box to the mask's origin. A
    // target turned against the mask gets the upright box around its four corners.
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
    // 1e-10 squared is a corner shift of 0.00001 units. Both corners must be that close, since a
    // resize can move just one.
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
    // The pivot is the local origin: a 1000 by 600 mask with pivot (0.5, 0.5) has its top left at
    // (-500, 300).
    const eng::Rect r = rectTransform()->rect();
    const eng::Vec2 pivot = rectTransform()->pivot();
    const float w = r.width, h = r.height, px = pivot.x, py = pivot.y;
    const eng::Color dark{Quantised(color.r), Quantised(color.g), Quantised(color.b), Quantised(color.a)};
    const eng::Color clear{dark.r, dark.g, dark.b, 0.0f};
    const eng::Color glow{Quantised(1.0f), Quantised(0.9f), Quantised(0.55f), Quantised(kGlowAlpha)};
    const auto add = [&mesh](eng::Vec2 p, eng::Color c) {
        eng::UiVertex v;
        v.position = p;
        v.color = c;
        return mesh.AddVertex(v);
    };
    // The screen's corners, clockwise from the top left.
    const eng::Vec2 screen[4] = {{-px * w, (1 - py) * h}, {(1 - px) * w, (1 - py) * h}, {(1 - px) * w, -py * h}, {-px * w, -py * h}};
    uint32_t corner[4];
    for (int i = 0; i < 4; ++i) corner[i] = add(screen[i], dark);
    // The hole: a rounded rectangle, its corners' arcs clockwise from the top left. Each point of
    // its rim has three rings: clear at the rim, the glow a little out, the full dark past the feather.
    const eng::Vec2 lo{_targetMin.x, _targetMin.y}, hi{_targetMax.x, _targetMax.y};
    // A 200 by 100 hole gets radius 30; a 400 by 400 one would get 120 and is held at 90. A share
    // below one half keeps the arc centres from crossing.
    const float radius = std::min(kCornerShare * std::min(hi.x - lo.x, hi.y - lo.y), kMaxCorner);
    const eng::Vec2 centres[4] = {{lo.x + radius, hi.y - radius}, {hi.x - radius, hi.y - radius},
                                  {hi.x - radius, lo.y + radius}, {lo.x + radius, lo.y + radius}};
    std::vector<uint32_t> rim, halo, edge;
    std::vector<int> quadrant;
    // Each quadrant adds 7 points, 28 in all. At q 1, k 3 the angle is 180 - 90 - 45 = 45 degrees,
    // the middle of the top right arc.
    for (int q = 0; q < 4; ++q) {
        for (int k = 0; k <= kArcSteps; ++k) {
            // Top left runs from 180 to 90 degrees, and so on clockwise.
            const float a = glm::radians(180.0f - 90.0f * q - 90.0f * static_cast<float>(k) / kArcSteps);
            const eng::Vec2 n{std::cos(a), std::sin(a)};
            rim.push_back(add(centres[q] + n * radius, clear));
            halo.push_back(add(centres[q] + n * (radius + kGlowWidth), glow));
            edge.push_back(add(centres[q] + n * (radius + kFeather), dark));
            quadrant.push_back(q);
        }
    }
    const size_t n = rim.size();
    for (size_t i = 0; i < n; ++i) {
        // The wrap joins the last point, bottom left, to the first, top left, and closes the ring.
        const size_t j = (i + 1) % n;
        mesh.AddTriangle(rim[i], rim[j], halo[j]);
        mesh.AddTriangle(rim[i], halo[j], halo[i]);
        mesh.AddTriangle(halo[i], halo[j], edge[j]);
        mesh.AddTriangle(halo[i], edge[j], edge[i]);
        // Out to the screen: along an arc towards its own corner; across a straight side the two
        // corners of that side share the gap.
        const int qi = quadrant[i], qj = quadrant[j];
        if (qi == qj) mesh.AddTriangle(edge[i], corner[qi], edge[j]);
        else {
            // Between points 6 and 7, the top side, qi is 0 and qj is 1: one triangle reaches to
            // the top right corner, the other spans both top corners. Quadrants and screen corners
            // must keep the same clockwise order for this.
            mesh.AddTriangle(edge[i], corner[qj], edge[j]);
            mesh.AddTriangle(edge[i], corner[qi], corner[qj]);
        }
    }
}

}  // namespace GameMain::Runtime
