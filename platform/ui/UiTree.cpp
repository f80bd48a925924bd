#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutSelfController.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTree_internal.h"

namespace eng::ui_internal {
namespace {

void Collect(Transform& t, Canvas& root, bool clipped, Rect clip, std::vector<GraphicEntry>& out,
             std::vector<Graphic*>& scratch) {
    SceneObject* obj = t.gameObject();
    if (!obj->activeInHierarchy()) return;
    if (Canvas* c = obj->GetComponent<Canvas>(); c && c != &root && c->isRootCanvas()) return;
    if (RectMask* m = obj->GetComponent<RectMask>(); m && m->isActiveAndEnabled()) {
        const Rect r = m->ScreenRect();
        if (clipped) {
            const float x0 = std::max(r.xMin(), clip.xMin()), y0 = std::max(r.yMin(), clip.yMin());
            const float x1 = std::min(r.xMax(), clip.xMax()), y1 = std::min(r.yMax(), clip.yMax());
            clip = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        } else {
            clip = r;
        }
        clipped = true;
    }
    obj->GetComponents(scratch);
    for (Graphic* g : scratch)
        if (g->isActiveAndEnabled()) out.push_back({g, clipped, clip});
    for (int i = 0; i < t.childCount(); ++i) Collect(*t.GetChild(i), root, clipped, clip, out, scratch);
}

// `controllers` holds one object's self-controllers at a time, kept from one call to the next.
void Layout(Transform& t, Canvas& root, std::vector<LayoutSelfController*>& controllers) {
    SceneObject* obj = t.gameObject();
    if (!obj->activeInHierarchy()) return;
    if (Canvas* c = obj->GetComponent<Canvas>(); c && c != &root && c->isRootCanvas()) return;
    if (RectTransform* rt = obj->GetComponent<RectTransform>()) {
        obj->GetComponents(controllers);
        for (LayoutSelfController* c : controllers)
            if (c->isActiveAndEnabled()) c->SetLayout();
        rt->ApplyLayout();
    }
    for (int i = 0; i < t.childCount(); ++i) Layout(*t.GetChild(i), root, controllers);
}

}  // namespace

void CollectGraphics(Canvas& root, std::vector<GraphicEntry>& out, std::vector<Graphic*>& scratch) {
    out.clear();
    Collect(root.transform(), root, false, {}, out, scratch);
}

void LayoutCanvas(Canvas& root) {
    static std::vector<LayoutSelfController*> controllers;  // main thread only
    root.UpdatePlacement();
    Layout(root.transform(), root, controllers);
}

const std::vector<Canvas*>& LayoutAll(RootCanvasList& roots) {
    const std::vector<Canvas*>& all = roots.Collect();
    for (Canvas* c : all) LayoutCanvas(*c);
    return all;
}

}  // namespace eng::ui_internal
