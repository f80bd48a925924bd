/*
 * Keeps one list of enabled controllers for the whole program: OnEnable joins it, OnDisable or the
 * destructor leaves it.
 */
#include "platform/ui/LayoutSelfController.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTree_internal.h"

namespace eng {
namespace {
std::vector<LayoutSelfController*>& List() {
    static std::vector<LayoutSelfController*> list;  // main thread only, as the scene
    return list;
}
void Remove(LayoutSelfController* c) {
    auto& list = List();
    // std::remove keeps the others in order, which Enabled() promises.
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
}
}  // namespace

LayoutSelfController::~LayoutSelfController() {
    if (listed_) Remove(this);
}

void LayoutSelfController::OnEnable() {
    if (!listed_) List().push_back(this);
    listed_ = true;
    if (RectTransform* rt = rectTransform()) rt->SetLayoutDirty();
}

void LayoutSelfController::OnDisable() {
    if (listed_) Remove(this);
    listed_ = false;
    if (RectTransform* rt = rectTransform()) rt->SetLayoutDirty();
}

// This is the live list, not a copy: enabling or disabling a controller during a loop over it
// invalidates the iterators.
const std::vector<LayoutSelfController*>& LayoutSelfController::Enabled() { return List(); }

RectTransform* LayoutSelfController::rectTransform() {
    RectTransform* rt = rect_.Get();
    // A failed look-up is not kept, so the next call tries again.
    if (!rt && (rt = GetComponent<RectTransform>())) rect_ = Ref<RectTransform>(rt);
    return rt;
}

}  // namespace eng
