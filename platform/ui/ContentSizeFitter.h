#pragma once
// Sizes its element to the preferred size of the Text (or the native size of the Image) on the
// same object, or with neither to the extent of its children (a holder of laid-out elements),
// per axis. The layout pass runs it every frame; LayoutRebuilder runs it at once.
#include "platform/core/Reflect.h"
#include "platform/ui/LayoutSelfController.h"

namespace eng {

enum class FitMode { Unconstrained, PreferredSize };

class ContentSizeFitter : public LayoutSelfController {
public:
    static void Reflect(Reflector& r);

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::PreferredSize;

    // Applies the preferred size now (width first, so a wrapped height sees the new width).
    void Fit();
    void SetLayout() override { Fit(); }
};

}  // namespace eng
