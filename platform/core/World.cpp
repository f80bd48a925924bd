/*
 * Runs the game frame by frame and owns the objects, systems and routines that a frame walks. Step
 * advances the clocks, then calls hooks phase by phase; phase_ records how far it has got, so
 * calls that would change a list under the loop can be refused. Destruction is deferred:
 * QueueDestroy records a pointer, and ApplyDestroys later runs the hooks, trims the lists and
 * frees the memory, in that order. Step, FlushDestroyed and the destructor share that one path.
 */
#include "platform/core/World.h"

#include "platform/core/SceneObject.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
// Head of a chain linked through previous_. Step and the destructor also swap it while they work,
// so one world can run while another is active.
World* gActive = nullptr;
// Far more rounds than any sane OnDestroy chain; a bound keeps a cycle from hanging the loop.
constexpr int kMaxDestroyRounds = 64;
// For example, a clock at 0.9999999 meets a wait until 1.0, because 1.0000099 >= 1.0.
constexpr double kTimeEpsilon = 1e-5;  // float deltas must not make a wait miss its frame
}  // namespace

World::World() : previous_(gActive) { gActive = this; }

World::~World() {
    if (phase_ != FramePhase::Idle) {
        HEAP_ASSERT(false, "World destroyed from inside its own Step; destroy it after Step returns");
    }
    World* outer = gActive;
    gActive = this;  // OnDestroy hooks still read this world
    // An OnDestroy hook may create new roots, so marking and applying repeat until no root is left
    // or the bound is hit.
    for (int round = 0; round < kMaxDestroyRounds && !roots_.empty(); ++round) {
        for (const auto& root : roots_) {
            // A root is queued here only if this pass marks it. Two entries for one object would
            // make ApplyDestroys reach it again after freeing it.
            if (!root->destroyed_) {
                root->MarkDestroyed();
                QueueDestroy(root.get());
            }
        }
        ApplyDestroys();
    }
    // Objects go before the systems, so systems still exist while component destructors run.
    roots_.clear();
    components_.clear();
    routines_.clear();
    while (!systems_.empty()) systems_.pop_back();  // last registered goes first
    // If another world was active when this one was destroyed, that one stays active.
    gActive = outer == this ? previous_ : outer;
}

World* World::Active() { return gActive; }

// --- the loop ---

void World::Step(float deltaTime) {
    if (phase_ != FramePhase::Idle) {
        HEAP_ASSERT(false, "World::Step called from inside a frame; step from the app loop or the test, not a hook");
        return;
    }
    World* outer = gActive;
    gActive = this;  // hooks read Time and Find from this world

    // NaN or infinity counts as 0, since a NaN added to the clocks would stay there for good. A
    // hitch of 1 s becomes 1/3 s, which at timeScale 1 allows at most 17 fixed steps in the frame.
    float dt = std::isfinite(deltaTime) ? std::clamp(deltaTime, 0.0f, kMaximumDeltaTime) : 0.0f;
    ++frameCount_;
    unscaledDeltaTime_ = dt;
    deltaTime_ = dt * timeScale_;
    time_ += deltaTime_;
    // Ignores timeScale but not the clamp, so it falls behind real time after a long hitch.
    unscaledTime_ += dt;

    phase_ = FramePhase::BeginFrame;
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeginFrame();

    phase_ = FramePhase::Fixed;
    accumulator_ += deltaTime_;
    // With 0.05 s stored, two steps run and 0.01 s stays for later frames. The small tolerance
    // lets a remainder that rounding left just under 0.02 still count as a step.
    while (accumulator_ + 1e-7 >= kFixedDeltaTime) {
        accumulator_ -= kFixedDeltaTime;
        fixedTime_ += kFixedDeltaTime;
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(kFixedDeltaTime);
    }
    // That tolerance can leave a tiny negative remainder, which is dropped here.
    if (accumulator_ < 0) accumulator_ = 0;

    phase_ = FramePhase::Update;
    // Live size: a component made by a Start starts in this same pass.
    for (size_t i = 0; i < components_.size(); ++i) {
        // The pointer is copied out because a Start that adds components may reallocate the
        // vector. Entries are erased at the destroy point, so indexes hold during the pass.
        Component* c = components_[i];
        if (!c->startRan_ && c->enableHookRan_ && !c->destroyed_) {
            c->startRan_ = true;
            c->Start();
        }
    }
    // Fixed size: components added by an Update wait for the next frame.
    for (size_t i = 0, n = components_.size(); i < n; ++i) {
        Component* c = components_[i];
        // The flags are read at the component's turn, so one disabled or destroyed by an earlier
        // Update in this pass is skipped.
        if (c->enableHookRan_ && c->startRan_ && !c->destroyed_) c->Update();
    }

    phase_ = FramePhase::Routines;
    RunRoutines(false);

    phase_ = FramePhase::AfterUpdate;
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterUpdate();

    phase_ = FramePhase::LateUpdate;
    // The size is taken again, but the startRan_ test keeps out components added after the Start
    // pass.
    for (size_t i = 0, n = components_.size(); i < n; ++i) {
        Component* c = components_[i];
        if (c->enableHookRan_ && c->startRan_ && !c->destroyed_) c->LateUpdate();
    }

    phase_ = FramePhase::AfterLateUpdate;
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterLateUpdate();

    phase_ = FramePhase::EndOfFrame;
    RunRoutines(true);

    phase_ = FramePhase::Destroy;
    // Comes before Render, so systems draw the scene without the objects destroyed in this frame.
    ApplyDestroys();

    phase_ = FramePhase::Render;
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();

    phase_ = FramePhase::Idle;
    gActive = outer;
}

void World::StepFrames(int frames, float deltaTime) {
    for (int i = 0; i < frames; ++i) Step(deltaTime);
}

// A negative scale becomes 0 and a non-finite one becomes 1. At 0 the scaled clock and the fixed
// steps stand still, while RealSeconds waits keep running.
void World::SetTimeScale(float scale) { timeScale_ = std::isfinite(scale) ? std::max(0.0f, scale) : 1.0f; }

// --- systems ---

WorldSystem* World::AddSystem(std::unique_ptr<WorldSystem> system) {
    if (phase_ != FramePhase::Idle) {
        HEAP_ASSERT(false, "World::AddSystem during Step changes the list being walked; add systems before stepping");
        return nullptr;
    }
    systems_.push_back(std::move(system));
    return systems_.back().get();
}

void World::RemoveSystem(WorldSystem* system) {
    if (phase_ != FramePhase::Idle) {
        HEAP_ASSERT(false, "World::RemoveSystem during Step changes the list being walked; remove it between frames");
        return;
    }
    std::erase_if(systems_, [system](const auto& s) { return s.get() == system; });
}

// --- the scene ---

void World::UnloadScene() {
    // The roots are gathered first, so Destroy is not called while roots_ is being walked.
    std::vector<SceneObject*> doomed;
    for (const auto& root : roots_)
        if (!root->destroyed_ && !root->dontDestroyOnLoad_) doomed.push_back(root.get());
    for (SceneObject* o : doomed) SceneObject::Destroy(o);
}

void World::FlushDestroyed() {
    if (phase_ != FramePhase::Idle) {
        HEAP_ASSERT(false, "World::FlushDestroyed inside a frame; destroys are applied at the end of the frame anyway");
        return;
    }
    FramePhase saved = phase_;
    // Leaving Idle makes Step, AddSystem, RemoveSystem and a nested FlushDestroyed refuse to run
    // if a hook calls them.
    phase_ = FramePhase::Destroy;
    ApplyDestroys();
    phase_ = saved;
}

size_t World::componentCount() const {
    return static_cast<size_t>(std::count_if(components_.begin(), components_.end(),
                                             [](const Component* c) { return !c->destroyed_; }));
}

void World::RegisterComponent(Component* c) { components_.push_back(c); }

void World::StartRoutine(std::shared_ptr<RoutineState> state) { routines_.push_back(std::move(state)); }

// Stores a bare pointer, so the object must stay alive until ApplyDestroys handles it.
void World::QueueDestroy(SceneObject* object) { pendingObjects_.push_back(object); }
void World::QueueDestroy(Component* component) { pendingComponents_.push_back(component); }

// --- routines ---

void World::RunRoutines(bool endOfFrame) {
    // Routines started while this runs are appended; they have already run up to their first wait.
    for (size_t i = 0, n = routines_.size(); i < n; ++i) {
        std::shared_ptr<RoutineState> s = routines_[i];  // keeps the state alive through Resume
        if (!s->root || s->stopped) continue;
        bool due = false;
        switch (s->wait) {
            // With s->frame at 10, the wait is due from frame 11 at the earliest, even if its time
            // has already passed.
            case RoutineWait::Seconds: due = !endOfFrame && frameCount_ > s->frame && time_ + kTimeEpsilon >= s->until; break;
            case RoutineWait::RealSeconds:
                due = !endOfFrame && frameCount_ > s->frame && unscaledTime_ + kTimeEpsilon >= s->until;
                break;
            case RoutineWait::NextFrame: due = !endOfFrame && frameCount_ > s->frame; break;
            // Uses >= where the others use >, so a wait can end in the same frame as s->frame.
            case RoutineWait::EndOfFrame: due = endOfFrame && frameCount_ >= s->frame; break;
            case RoutineWait::None: due = !endOfFrame; break;
        }
        if (due) s->Resume();
    }
    // Finished routines are removed after the loop, as erasing inside it would shift the indexes.
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return !s->root; });
}

// --- destruction ---

void World::DestroyHooks(SceneObject* object) {
    // Children first, then this object's components in order.
    for (size_t i = 0; i < object->transform_.children_.size(); ++i) DestroyHooks(object->transform_.children_[i].get());
    for (size_t i = 0; i < object->components_.size(); ++i) {
        Component* c = object->components_[i].get();
        // A component destroyed on its own and again with its object gets its hooks once.
        if (c->destroyHookRan_) continue;
        c->destroyHookRan_ = true;
        if (c->enableHookRan_) {
            // Cleared before the call, so code running inside OnDisable already sees the component
            // as disabled.
            c->enableHookRan_ = false;
            c->OnDisable();
        }
        if (c->awakeRan_) c->OnDestroy();
    }
}

void World::FreeObject(SceneObject* object) {
    auto& list = object->transform_.SiblingList();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == object) {
            // Taking ownership first lets the list drop its entry before the object's destructor
            // runs.
            std::unique_ptr<SceneObject> doomed = std::move(*it);
            list.erase(it);
            return;  // `doomed` frees the subtree here
        }
    }
}

void World::ApplyDestroys() {
    for (int round = 0; round < kMaxDestroyRounds; ++round) {
        if (pendingObjects_.empty() && pendingComponents_.empty()) return;
        // Working on local lists lets hooks queue further destroys into the members without
        // disturbing these loops; the next round picks them up.
        std::vector<SceneObject*> objects = std::move(pendingObjects_);
        std::vector<Component*> components = std::move(pendingComponents_);
        pendingObjects_.clear();
        pendingComponents_.clear();

        // Hooks first, while every pointer is still valid; they may queue more destroys.
        for (Component* c : components) {
            if (c->destroyHookRan_) continue;
            c->destroyHookRan_ = true;
            if (c->enableHookRan_) {
                c->enableHookRan_ = false;
                c->OnDisable();
            }
            if (c->awakeRan_) c->OnDestroy();
        }
        for (SceneObject* o : objects) DestroyHooks(o);

        // Then the lists, then the memory.
        std::erase_if(components_, [](const Component* c) { return c->destroyed_ && c->destroyHookRan_; });
        for (Component* c : components) {
            SceneObject* owner = c->owner_;
            if (owner->destroyed_) continue;  // freed with its object
            std::erase_if(owner->components_, [c](const auto& p) { return p.get() == c; });
        }
        // An object whose parent is also going is freed with that parent.
        std::vector<SceneObject*> tops;
        // If a parent and its child are both queued, just the parent is listed, and freeing it
        // frees the child. The list is complete before any object is freed, because the test reads
        // the parent.
        for (SceneObject* o : objects) {
            const Transform* p = o->transform_.parent_;
            if (!p || !p->owner_->destroyed_) tops.push_back(o);
        }
        for (SceneObject* o : tops) FreeObject(o);
    }
    Log::Error("World: destroys kept queuing more destroys for " + std::to_string(kMaxDestroyRounds) +
               " rounds; the rest waits for the next frame");
}

}  // namespace eng
