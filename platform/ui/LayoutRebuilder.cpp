/*
 * Visits a subtree parents first, since a child is placed from its parent's finished rectangle.
 */
#include "platform/ui/LayoutRebuilder.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/LayoutSelfController.h"
#include "platform/ui/RectTransform.h"

namespace eng {
namespace {
void Rebuild(Transform& t) {
    SceneObject* obj = t.gameObject();
    // Controllers go first, so ApplyLayout and the children below see the rectangle they have just
    // set.
    for (LayoutSelfController* c : obj->GetComponents<LayoutSelfController>())
        if (c->enabled()) c->SetLayout();
    if (RectTransform* rt = obj->GetComponent<RectTransform>()) rt->ApplyLayout();
    for (int i = 0; i < t.childCount(); ++i) Rebuild(*t.GetChild(i));
}
}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (root) Rebuild(root->transform());
}

}  // namespace eng
