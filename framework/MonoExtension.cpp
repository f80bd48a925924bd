/*
 * Each of the three calls starts a coroutine on this component; the static routines do the waiting
 * and the work. The layout routines hold their rectangles as Refs and test them after waiting,
 * because the objects can be destroyed between frames.
 */
#include "framework/MonoExtension.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

namespace Qel {

HEAP_COMPONENT(MonoExtension);

MonoExtension::~MonoExtension() = default;

void MonoExtension::Delay(float time, std::function<void()> act) { StartRoutine(DelayRoutine(time, std::move(act))); }

void MonoExtension::RefreshLayout(eng::RectTransform* Rect) { StartRoutine(RefreshLayoutRoutine(Rect)); }

void MonoExtension::SetMiddleAnchor(eng::RectTransform* left, eng::RectTransform* right, float midInterval) {
    StartRoutine(SetMiddleAnchorRoutine(left, right, midInterval));
}

eng::Routine MonoExtension::DelayRoutine(float time, std::function<void()> act) {
    // Zero or less still waits one frame.
    co_await eng::WaitForSeconds{time};
    if (act) act();
}

eng::Routine MonoExtension::RefreshLayoutRoutine(eng::Ref<eng::RectTransform> rect) {
    for (int pass = 0; pass < 3; ++pass) {
        co_await eng::WaitForEndOfFrame{};
        // Fetched anew in each pass, since a pointer kept across the wait could dangle.
        eng::RectTransform* root = rect.Get();
        if (root == nullptr) co_return;
        for (eng::RectTransform* each : root->gameObject()->GetComponentsInChildren<eng::RectTransform>()) {
            eng::LayoutRebuilder::ForceRebuildLayoutImmediate(each);
        }
    }
}

eng::Routine MonoExtension::SetMiddleAnchorRoutine(eng::Ref<eng::RectTransform> left, eng::Ref<eng::RectTransform> right,
                                                   float midInterval) {
    co_await eng::NextFrame{};
    co_await eng::NextFrame{};
    if (!left || !right) co_return;
    const float lw = left->sizeDelta().x;
    const float rw = right->sizeDelta().x;
    eng::Transform& l = left->transform();
    eng::Transform& r = right->transform();
    // Each side moves by half of the other's width plus half the gap. With widths 100 and 60 and a
    // gap of 20, left goes to -40 and spans -90 to 10, right goes to 60 and spans 30 to 90.
    l.SetLocalPosition(eng::Vec3(-(rw + midInterval) / 2, l.localPosition().y, 0));
    r.SetLocalPosition(eng::Vec3((lw + midInterval) / 2, r.localPosition().y, 0));
}

}  // namespace Qel
