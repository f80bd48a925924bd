#pragma once
// The tutorial's dark layer: an image that leaves a soft, rounded hole around one UI element, with
// a warm glow at its rim, so the player sees (and taps) only what the guide points at. Without a
// hole it draws as a plain image. The hole is kept in the mask's own local space.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"

namespace eng {
class RectTransform;
class Transform;
}  // namespace eng

namespace GameMain::Runtime {

class HollowOutMask : public eng::Image {
public:
    static void Reflect(eng::Reflector& r);
    void Awake() override;

    // Cuts the hole around `target` (none: no hole) and recalculates it at once.
    void SetTarget(eng::RectTransform* target);
    // Recalculates the hole when one was requested.
    void _RefreshView();
    // Stores the hole's corners; equal corners (within 1e-10 squared) change nothing.
    void _SetTarget(eng::Vec3 tarMin, eng::Vec3 tarMax);

    // --- reading, for the guide and tests ---
    eng::Vec3 targetMin() const { return _targetMin; }
    eng::Vec3 targetMax() const { return _targetMax; }
    bool HasHole() const;
    // Counts the requests to rebuild the mesh.
    int rebuildCount() const { return rebuilds_; }

    static constexpr float kSameCornerSquared = 1e-10f;
    // The hole's look, in the mask's units: corner radius (a share of the hole's smaller side, at
    // most kMaxCorner), how far the dark takes to come in, and the glow just outside the rim.
    static constexpr float kCornerShare = 0.3f;
    static constexpr float kMaxCorner = 90.0f;
    static constexpr float kFeather = 70.0f;
    static constexpr float kGlowWidth = 14.0f;
    static constexpr float kGlowAlpha = 0.5f;
    static constexpr int kArcSteps = 6;

protected:
    void PopulateMesh(eng::UiMesh& mesh) override;

private:
    void SetVerticesDirty() { ++rebuilds_; }

    eng::Ref<eng::RectTransform> _target;
    eng::Vec3 _targetMin{0.0f};
    eng::Vec3 _targetMax{0.0f};
    bool _canRefresh = false;
    eng::Ref<eng::Transform> _cacheTrans;
    int rebuilds_ = 0;
};

}  // namespace GameMain::Runtime
