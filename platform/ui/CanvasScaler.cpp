/*
 * Works out how many screen pixels one canvas unit covers, from the component's settings and the
 * safe area passed in. The calculation changes no state. What is shared is the canvases' record of
 * their scalers, which the constructor, Awake and the destructor each mark as changed.
 */
#include "platform/ui/CanvasScaler.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/ui/UiTree_internal.h"

namespace eng {

HEAP_COMPONENT(CanvasScaler);

// Canvases look their scaler up again; a new canvas size lays the canvas out again.
CanvasScaler::CanvasScaler() { ui_internal::MarkCanvasesChanged(); }
CanvasScaler::~CanvasScaler() { ui_internal::MarkCanvasesChanged(); }
void CanvasScaler::Awake() { ui_internal::MarkCanvasesChanged(); }

void CanvasScaler::Reflect(Reflector& r) {
    r.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
    r.Field("referenceResolution", &CanvasScaler::referenceResolution);
    r.Field("screenMatchMode", &CanvasScaler::screenMatchMode);
    r.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    r.Field("scaleFactor", &CanvasScaler::scaleFactor);
}

float CanvasScaler::ScaleToFit(Vec2 reference, Vec2 size) {
    // An empty side would give a division by zero or a scale of zero, so the neutral 1 is
    // returned.
    if (reference.x <= 0 || reference.y <= 0 || size.x <= 0 || size.y <= 0) return 1.0f;
    return std::min(size.x / reference.x, size.y / reference.y);
}

float CanvasScaler::ComputeScaleFactor(float sw, float sh) const {
    // An unusable reference resolution falls back to the constant factor, which keeps the
    // divisions below valid.
    if (uiScaleMode == ScaleMode::ConstantPixelSize || referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (sw <= 0 || sh <= 0) return 1.0f;
    const float rw = sw / referenceResolution.x, rh = sh / referenceResolution.y;
    switch (screenMatchMode) {
        // With a 1080 x 1920 reference on 1080 x 2400, rw is 1 and rh is 1.25: Expand gives 1,
        // Shrink 1.25, and a match of 0.5 about 1.118.
        case ScreenMatchMode::Expand: return ScaleToFit(referenceResolution, {sw, sh});
        case ScreenMatchMode::Shrink: return std::max(rw, rh);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            // A blend in log space, so 0.5 treats a doubling of either side alike.
            const float m = Mathf::Clamp01(matchWidthOrHeight);
            return std::exp2(Mathf::LerpUnclamped(std::log2(rw), std::log2(rh), m));
        }
    }
}

}  // namespace eng
