#include "platform/ui/CanvasGroup.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"

#include <vector>

namespace eng {

HEAP_COMPONENT(CanvasGroup);

void CanvasGroup::Reflect(Reflector& r) {
    r.Field("alpha", &CanvasGroup::alpha);
    r.Field("interactable", &CanvasGroup::interactable);
    r.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    r.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

namespace {
// Visits the effective groups from `t` upward; `visit` returns false to stop. Runs for every
// element drawn each frame (main thread only): each object's groups are listed into kept memory.
template <class F>
void ForEachGroup(const Transform& t, F visit) {
    static std::vector<CanvasGroup*> groups;
    for (const Transform* p = &t; p; p = p->parent()) {
        bool stop = false;
        p->gameObject()->GetComponents(groups);
        for (CanvasGroup* g : groups) {
            if (!g->isActiveAndEnabled()) continue;
            if (!visit(*g)) return;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const Transform& t) {
    float a = 1;
    ForEachGroup(t, [&](const CanvasGroup& g) {
        a *= g.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsInteraction(const Transform& t) {
    bool ok = true;
    ForEachGroup(t, [&](const CanvasGroup& g) { return ok = g.interactable; });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const Transform& t) {
    bool ok = true;
    ForEachGroup(t, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
    return ok;
}

}  // namespace eng
