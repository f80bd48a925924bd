#pragma once
// Sizes its element to a width-over-height ratio inside its parent's rectangle, centred: as
// large as fits whole (FitInParent), or as small as covers it all (EnvelopeParent, for a
// picture that fills any screen without being stretched; what overhangs is cut off by the
// screen). The layout pass runs it.
#include "platform/core/Reflect.h"
#include "platform/ui/LayoutSelfController.h"

namespace eng {

enum class AspectMode { None, FitInParent, EnvelopeParent };

class AspectRatioFitter : public LayoutSelfController {
public:
    static void Reflect(Reflector& r);

    AspectMode aspectMode = AspectMode::EnvelopeParent;
    float aspectRatio = 1;  // width over height

    // Applies the size now.
    void Fit();
    void SetLayout() override { Fit(); }
};

}  // namespace eng
