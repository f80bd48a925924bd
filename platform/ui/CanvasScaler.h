#pragma once
// Scales a root canvas so that layouts made for the reference resolution (1080 x 1920) fit any
// screen: matching the width, the height, or a blend of the two (Unity's CanvasScaler).
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"

namespace eng {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class CanvasScaler : public Component {
public:
    static void Reflect(Reflector& r);

    // --- settings ---
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080.0f, 1920.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;  // 0: match the width, 1: the height
    float scaleFactor = 1;         // for ConstantPixelSize

    // --- result ---
    // Screen pixels per canvas unit for a screen of this size.
    float ComputeScaleFactor(float screenWidth, float screenHeight) const;
};

}  // namespace eng
