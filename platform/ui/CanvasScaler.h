#pragma once
// Scales a root canvas so that layouts made for the reference resolution (1080 x 1920) fit any
// screen: matching the width, the height, a blend of the two, or (the default) the tighter side,
// so the reference rectangle always fits whole (Unity's CanvasScaler, Expand). The sides are
// measured on the screen's safe area: what a notch takes is never counted as room.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"

namespace eng {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class CanvasScaler : public Component {
public:
    static void Reflect(Reflector& r);
    // A scaler coming or going changes its canvas's scale.
    CanvasScaler();
    ~CanvasScaler() override;
    void Awake() override;

    // The size layouts are made for: a phone's portrait.
    static constexpr Vec2 kReferenceResolution{1080.0f, 1920.0f};
    // Screen pixels per canvas unit that fit all of `reference` inside `size`.
    static float ScaleToFit(Vec2 reference, Vec2 size);

    // --- settings ---
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution = kReferenceResolution;
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0;  // 0: match the width, 1: the height
    float scaleFactor = 1;         // for ConstantPixelSize

    // --- result ---
    // Screen pixels per canvas unit for a safe area of this size.
    float ComputeScaleFactor(float safeWidth, float safeHeight) const;
};

}  // namespace eng
