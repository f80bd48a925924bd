/*
 * Turns a component's state changes into hook calls, runs its routines and finds its twin in a
 * copied tree. SetEnabled records the wish and RefreshEnabled compares it with the hooks already
 * run, so repeated calls add none. Routines are listed here through weak references while the
 * world is handed the shared state; destruction and the destructor both stop whatever is still
 * alive.
 */
#include "platform/core/Component.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <typeindex>

namespace eng {

Component::~Component() { StopRoutinesNow(); }

Transform& Component::transform() const { return owner_->transform(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Without an owner in a world only the flag changes; a later RefreshEnabled acts on it.
    if (owner_ && owner_->world_) RefreshEnabled();
}

std::string_view Component::typeName() const {
    const ComponentType* type = ComponentRegistry::Find(typeid(*this));
    return type ? std::string_view(type->name) : std::string_view{};
}

void Component::RefreshEnabled() {
    if (destroyed_ || !owner_) return;
    if (owner_->activeInHierarchy_ && !awakeRan_) {
        // Set before the call, so a SetEnabled inside Awake that re-enters here cannot run Awake
        // twice. The two hook flags below follow the same order.
        awakeRan_ = true;
        Awake();
    }
    // Awake may have changed the state: read it again.
    const bool want = !destroyed_ && owner_->activeInHierarchy_ && enabled_;
    if (want && !enableHookRan_) {
        enableHookRan_ = true;
        OnEnable();
    } else if (!want && enableHookRan_ && !destroyed_) {
        enableHookRan_ = false;
        OnDisable();
    }
}

void Component::MarkDestroyed() {
    if (destroyed_) return;
    // Set before the routines stop: a frame destructor that calls StartRoutine is then refused.
    destroyed_ = true;
    Transform::CountHierarchyChange();
    MarkDead();
    StopRoutinesNow();
}

// --- routines ---

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!routine.valid()) return {};
    if (destroyed_ || !owner_ || !owner_->activeInHierarchy_ || !owner_->world_) {
        Log::Error("Coroutine couldn't be started because the game object '" + (owner_ ? owner_->name() : "") +
                   "' is inactive or destroyed");
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    state->root = routine.Release();
    state->leaf = state->root;
    state->owner = this;
    state->root.promise().state = state.get();
    // Forget routines that have ended so the list stays short.
    std::erase_if(routines_, [](const std::weak_ptr<RoutineState>& w) {
        auto s = w.lock();
        return !s || s->finished;
    });
    // Listed before the first Resume, so a routine that calls StopAllRoutines in its first step is
    // found and stopped too.
    routines_.push_back(state);
    owner_->world_->StartRoutine(state);
    state->Resume();
    return RoutineHandle(state);
}

void Component::StopRoutine(RoutineHandle& handle) { handle.Stop(); }

void Component::StopAllRoutines() { StopRoutinesNow(); }

void Component::StopRoutinesNow() {
    // Stopping may run destructors in the frames that start or stop routines: take the list first.
    auto list = std::move(routines_);
    // A moved-from vector has no guaranteed content; clearing it gives routines started during the
    // stops an empty list.
    routines_.clear();
    for (auto& w : list)
        if (auto s = w.lock()) s->Stop();
}

// --- copies ---

Component* Component::Counterpart(const SceneObject& source, SceneObject& copy, const Component& original) {
    // Path of live-child indices from `source` down to the original's object.
    std::vector<int> path;
    // Indices are gathered from the original upwards, so they are read back in reverse. With
    // children [destroyed, A, B], B gets index 1, since destroyed siblings don't count.
    for (const SceneObject* at = original.owner_; at != &source; at = at->transform_.parent_->owner_) {
        if (!at->transform_.parent_) return nullptr;  // not inside `source`
        const auto& siblings = at->transform_.parent_->children_;
        int index = 0;
        for (const auto& s : siblings) {
            if (s.get() == at) break;
            if (!s->destroyed_) ++index;
        }
        path.push_back(index);
    }
    SceneObject* at = &copy;
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        int index = *it;
        SceneObject* next = nullptr;
        for (const auto& c : at->transform_.children_) {
            if (c->destroyed_) continue;
            if (index-- == 0) {
                next = c.get();
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
    }
    // The same rank among components of the same type.
    const std::type_index type = typeid(original);
    // Only live components of the exact same dynamic type count, not derived ones. If two such
    // precede the original, rank is 2 and the third match in the copy is returned.
    int rank = 0;
    for (const auto& c : original.owner_->components_) {
        if (c.get() == &original) break;
        const Component& other = *c;
        if (!other.destroyed_ && std::type_index(typeid(other)) == type) ++rank;
    }
    for (const auto& c : at->components_) {
        const Component& candidate = *c;
        if (candidate.destroyed_ || std::type_index(typeid(candidate)) != type) continue;
        if (rank-- == 0) return c.get();
    }
    return nullptr;
}

}  // namespace eng
