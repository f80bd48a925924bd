#pragma once
// Behaviour attached to a SceneObject: the base of every engine and game component, with the
// frame-loop hooks and the routines it owns.
//
// Lifecycle (every hook runs on the main thread, from World::Step or from the call named):
//  - Awake: once, when the component first sits on an object that is active in the hierarchy:
//    inside AddComponent on an active object, inside Instantiate for an active copy, or inside
//    the SetActive(true) that activates it. It runs even when the component is disabled.
//  - OnEnable: right after Awake, and every time the component becomes active-and-enabled again
//    (SetActive on it or an ancestor, SetEnabled(true)).
//  - Start: once, at the start of the Update phase of the first frame in which the component is
//    active-and-enabled, before its first Update. A component added during a frame's updates
//    starts in the next frame.
//  - Update, LateUpdate: every frame while active-and-enabled and started.
//  - OnDisable: when the component stops being active-and-enabled (SetEnabled(false),
//    deactivation of its object or an ancestor, destruction).
//  - OnDestroy: once, at the end of the frame in which it (or its object) was destroyed, after
//    OnDisable, only when Awake had run.
//  - OnBecameInvisible: called by the renderer when the object has left every camera's view.
// Order for a tree: activation (Awake, OnEnable) walks parents first, each object's components
// in the order they were added; deactivation (OnDisable) and destruction (OnDisable, OnDestroy)
// walk children first.
// Destroyed mid-frame: from the Destroy call the object and its components read as null through
// Refs, are skipped by GetComponent and Find, and get no further Update, LateUpdate or routine
// step; OnDisable and OnDestroy run at the end of the frame, then the memory is freed. Objects
// created mid-frame are part of the scene at once and get their first Update the next frame.
// Routines belong to the component that started them and end when its object is deactivated or
// destroyed (disabling only the component does not stop them, as in Unity).
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <memory>
#include <string_view>
#include <vector>

namespace eng {

class SceneObject;
class Transform;

class Component : public RefTarget {
public:
    Component() = default;
    virtual ~Component();

    // --- hooks (no-ops by default) ---
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnBecameInvisible() {}
    // Instantiate copied `original`'s fields into this new component (before Awake): for a
    // field that lags behind the live state and is brought up to date only now and then.
    virtual void OnCopied(const Component& original) { (void)original; }

    // --- owner ---
    SceneObject* gameObject() const { return owner_; }
    Transform& transform() const;
    template <class T>
    T* GetComponent() const;  // on the same object

    // --- enabling ---
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, its object active in the hierarchy and not destroyed.
    bool isActiveAndEnabled() const { return enableHookRan_; }

    // --- handles ---
    template <class T = Component>
    Ref<T> ref() {
        T* self = dynamic_cast<T*>(this);
        HEAP_ASSERT(self, "Component::ref<T>(): this component is not a T; name its own type");
        return Ref<T>(self);
    }
    // The registered type name ("MeshRenderer"), or "" for a type without HEAP_COMPONENT.
    std::string_view typeName() const;

    // --- routines ---
    // Runs the routine up to its first suspension, then steps it from the frame loop. Refused
    // (empty handle, error logged) when the object is inactive or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // The component of `copy` that sits where `original` sits in `source` (same path, same
    // index among components). Used by Instantiate<T>.
    static Component* Counterpart(const SceneObject& source, SceneObject& copy, const Component& original);

private:
    friend class SceneObject;
    friend class World;
    friend class TemplateBuilder;
    friend struct SceneObjectAccess;
    void RefreshEnabled();  // runs Awake/OnEnable/OnDisable as the current state asks
    void StopRoutinesNow();
    void MarkDestroyed();

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awakeRan_ = false;
    // True between an OnEnable and the matching OnDisable; this is isActiveAndEnabled().
    bool enableHookRan_ = false;
    bool startRan_ = false;
    bool destroyed_ = false;
    bool destroyHookRan_ = false;
    std::vector<std::weak_ptr<RoutineState>> routines_;
};

}  // namespace eng
