/*
 * Drives the alpha of a CanvasGroup with one tween sequence; Awake secures the group that
 * DoHideToShow later needs.
 */
#include "framework/TweenerCanvasGroup.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiTween.h"

namespace Qel {

HEAP_COMPONENT(TweenerCanvasGroup);

void TweenerCanvasGroup::Awake() {
    eng::CanvasGroup* group = GetComponent<eng::CanvasGroup>();
    if (!group) group = gameObject()->AddComponent<eng::CanvasGroup>();
    CanvasGroup = group;
}

void TweenerCanvasGroup::OnDestroy() { Seq.Kill(); }

void TweenerCanvasGroup::DoHideToShow(float delayTime, float duration, std::function<void()> callBack) {
    eng::CanvasGroup* group = CanvasGroup.Get();
    if (!group) return;
    group->alpha = 0;
    // An earlier sequence left running would go on writing the same alpha.
    Seq.Kill();
    Seq = eng::Tween::Sequence().SetLink(*this);
    // With a delay of 2 and a duration of 0.5, alpha reaches 1 after 2.5 s and the callback
    // follows.
    Seq.AppendInterval(delayTime).Append(eng::UiTween::Fade(*group, 1.0f, duration));
    if (callBack) Seq.AppendCallback(std::move(callBack));
}

}  // namespace Qel
