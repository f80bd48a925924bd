#pragma once
// A component that sets its own element's rectangle: the layout pass asks it first, before the
// element's anchored position is applied and its children are laid out (size fitters, the safe
// area, aspect ratios). One look-up per element finds them all.
#include "platform/core/Component.h"

namespace eng {

class LayoutSelfController : public Component {
public:
    // Applies the rectangle now.
    virtual void SetLayout() = 0;
};

}  // namespace eng
