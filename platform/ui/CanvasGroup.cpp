#include "platform/ui/CanvasGroup.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <utility>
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
// The enabled groups by their object (main thread only, as the scene). A few dozen at most: the
// walks below look an object up here instead of searching its components, for every element
// drawn each frame.
using Entry = std::pair<const SceneObject*, CanvasGroup*>;
std::vector<Entry>& Enabled() {
    static std::vector<Entry> list;
    return list;
}
bool ByObject(const Entry& a, const Entry& b) { return a.first < b.first; }

// Visits the effective groups from `t` upward; `visit` returns false to stop.
template <class F>
void ForEachGroup(const Transform& t, F visit) {
    const auto& list = Enabled();
    if (list.empty()) return;
    for (const Transform* p = &t; p; p = p->parent()) {
        bool stop = false;
        const auto [from, to] = std::equal_range(list.begin(), list.end(), Entry{p->gameObject(), nullptr}, ByObject);
        for (auto it = from; it != to; ++it) {
            if (!visit(*it->second)) return;
            stop = stop || it->second->ignoreParentGroups;
        }
        if (stop) return;
    }
}

void Remove(CanvasGroup* g) {
    auto& list = Enabled();
    list.erase(std::remove_if(list.begin(), list.end(), [g](const Entry& e) { return e.second == g; }), list.end());
}
}  // namespace

CanvasGroup::~CanvasGroup() {
    if (listed_) Remove(this);
}

void CanvasGroup::OnEnable() {
    if (listed_) return;
    auto& list = Enabled();
    const Entry e{gameObject(), this};
    list.insert(std::upper_bound(list.begin(), list.end(), e, ByObject), e);
    listed_ = true;
}

void CanvasGroup::OnDisable() {
    if (listed_) Remove(this);
    listed_ = false;
}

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
    // The assigned value is also the visitor's answer, so the first false ends the walk. Without
    // groups the result stays true.
    ForEachGroup(t, [&](const CanvasGroup& g) { return ok = g.interactable; });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const Transform& t) {
    bool ok = true;
    ForEachGroup(t, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
    return ok;
}

}  // namespace eng
