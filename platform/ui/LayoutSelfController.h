#pragma once
// A component that sets its own element's rectangle: the layout pass asks it first, before the
// element's anchored position is applied and its children are laid out (size fitters, the safe
// area, aspect ratios). One look-up per element finds them all. What they read (a text's size,
// the children's extent) changes without telling the layout, so the UI also asks every enabled
// one once a frame, before it decides which canvases to lay out.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace eng {

class RectTransform;

class LayoutSelfController : public Component {
public:
    ~LayoutSelfController() override;
    void OnEnable() override;
    void OnDisable() override;

    // Applies the rectangle now.
    virtual void SetLayout() = 0;

    // The enabled controllers of every scene, in the order they were enabled.
    static const std::vector<LayoutSelfController*>& Enabled();

protected:
    // The element's RectTransform, looked up once.
    RectTransform* rectTransform();

private:
    Ref<RectTransform> rect_;
    bool listed_ = false;  // prototypes never are: they may be freed off the main thread
};

}  // namespace eng
