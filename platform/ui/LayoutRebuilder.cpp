#include "platform/ui/LayoutRebuilder.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"

namespace eng {
namespace {
void Rebuild(Transform& t) {
    SceneObject* obj = t.gameObject();
    if (SafeArea* s = obj->GetComponent<SafeArea>(); s && s->enabled()) s->Fit();
    if (AspectRatioFitter* a = obj->GetComponent<AspectRatioFitter>(); a && a->enabled()) a->Fit();
    if (ContentSizeFitter* f = obj->GetComponent<ContentSizeFitter>(); f && f->enabled()) f->Fit();
    if (RectTransform* rt = obj->GetComponent<RectTransform>()) rt->ApplyLayout();
    for (int i = 0; i < t.childCount(); ++i) Rebuild(*t.GetChild(i));
}
}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (root) Rebuild(root->transform());
}

}  // namespace eng
