#pragma once
// Fades a UI element in after a delay: panels show a close button only some time after a popup
// appears. Hiding is at once; calling again restarts from invisible and drops the earlier callback.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/tween/TweenHandle.h"

namespace eng {
class CanvasGroup;
}

namespace Qel {

class TweenerCanvasGroup : public eng::Component {
public:
    // Creation: takes the object's CanvasGroup or adds one.
    void Awake() override;
    void OnDestroy() override;

    // Alpha 0 now; after `delayTime` seconds a fade to 1 over `duration` seconds; then `callBack`.
    void DoHideToShow(float delayTime, float duration, std::function<void()> callBack = nullptr);

    eng::Ref<eng::CanvasGroup> CanvasGroup;
    eng::TweenHandle Seq;  // the running fade
};

}  // namespace Qel
