/*
 * Resizes an element's rect to its content, reading the Text or Image beside it at the moment of
 * the call.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace eng {

HEAP_COMPONENT(ContentSizeFitter);

void ContentSizeFitter::Reflect(Reflector& r) {
    r.Field("horizontalFit", &ContentSizeFitter::horizontalFit);
    r.Field("verticalFit", &ContentSizeFitter::verticalFit);
}

void ContentSizeFitter::Fit() {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const Text* text = GetComponent<Text>();
    const Image* image = GetComponent<Image>();
    using Axis = RectTransform::Axis;
    // Each axis is decided by itself: with the default modes the width is left alone and only the
    // height follows the content.
    if (horizontalFit == FitMode::PreferredSize) {
        // Text wins over an Image on the same object; with neither, the size stays as it is.
        if (text) rt->SetSizeWithCurrentAnchors(Axis::Horizontal, text->preferredWidth());
        else if (image) rt->SetSizeWithCurrentAnchors(Axis::Horizontal, image->NativeSize().x);
    }
    if (verticalFit == FitMode::PreferredSize) {
        if (text) rt->SetSizeWithCurrentAnchors(Axis::Vertical, text->preferredHeight());
        else if (image) rt->SetSizeWithCurrentAnchors(Axis::Vertical, image->NativeSize().y);
    }
}

}  // namespace eng
