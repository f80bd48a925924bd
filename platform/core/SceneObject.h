#pragma once
// The scene node: a name, a layer, an active flag, a Transform and a list of components.
// Objects live in the active World's scene (or, as loaded template prototypes, outside any
// scene, inactive and hook-less). A parent owns its children and its components.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class World;

class SceneObject : public RefTarget {
public:
    ~SceneObject();

    // --- creating and destroying ---
    // A new active object in the active World's scene, under `parent` or as a root.
    static SceneObject* Create(std::string name, Transform* parent = nullptr);
    // Marks the object (and its subtree) destroyed at once: Refs read null, no hook or routine
    // runs any more; OnDisable/OnDestroy run and memory is freed at the end of the frame.
    // nullptr and an already destroyed object are ignored.
    static void Destroy(SceneObject* object);
    // The same for one component (the Transform cannot be destroyed).
    static void Destroy(Component* component);
    // The first active object of the active scene with this name; a name with '/' is a path
    // from a root ("Canvas/Panel/Button"). nullptr when none.
    static SceneObject* Find(std::string_view name);
    // Keeps the object (a root) when World::UnloadScene clears the scene.
    void SetDontDestroyOnLoad();

    // --- identity ---
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int layer() const { return layer_; }
    void SetLayer(int layer);  // 0..31
    Ref<SceneObject> ref() { return Ref<SceneObject>(this); }

    // --- activation ---
    bool activeSelf() const { return activeSelf_; }
    // Active itself, every ancestor active, in a scene and not destroyed.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Runs Awake/OnEnable (parents first) or OnDisable (children first) for the subtree whose
    // hierarchy state changes. Deactivating stops the routines of every component there.
    void SetActive(bool active);

    // --- components ---
    // Adds a component; on an active object its Awake and OnEnable run before this returns.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    // The first live component of type T (or derived), or nullptr.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // The same into `out` (emptied first), reusing its memory: for lists made every frame.
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    // Searches this object first, then descendants depth-first in sibling order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // The same into `out` (emptied first), reusing its memory: for lists made every frame.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    // Searches this object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const;
    // Live components in order (destroyed ones are skipped).
    std::vector<Component*> components() const;

    // --- transform and world ---
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    // The World whose scene holds the object; nullptr for a template prototype.
    World* world() const { return world_; }
    bool isDestroyed() const { return destroyed_; }

private:
    friend class World;
    friend class Transform;
    friend class Component;
    friend class TemplateBuilder;
    friend struct SceneObjectAccess;

    explicit SceneObject(std::string name);
    Component* AttachComponent(std::unique_ptr<Component> component);
    void RefreshActive();  // recomputes activeInHierarchy_ and runs the hooks that follow
    void MarkDestroyed();
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    std::string name_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    World* world_ = nullptr;
    int layer_ = 0;
    bool activeSelf_ = true;
    // Cached: activeSelf_ of this and every ancestor, world_ set, not destroyed.
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    bool dontDestroyOnLoad_ = false;
};

// Copies an object tree (a template prototype or a live object) into the active scene: names,
// layers, active flags, transforms and every component's reflected fields as they are now. Refs
// that point inside the copied tree are remapped to the copy; others keep pointing out. The copy
// keeps its local transform under `parent`. Awake/OnEnable run for the new tree (parents first)
// when it is active.
SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);
// Same, then places the copy at a world position and rotation.
SceneObject* Instantiate(const SceneObject& original, Vec3 position, Quat rotation, Transform* parent = nullptr);
// Copies the component's object and returns the copy's matching component.
template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(const T& original, Transform* parent = nullptr) {
    const SceneObject& source = *original.gameObject();
    SceneObject* copy = Instantiate(source, parent);
    return copy ? static_cast<T*>(Component::Counterpart(source, *copy, original)) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Template members.

template <class T, class... Args>
T* SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent<T>: T must derive from eng::Component");
    ComponentRegistry::Ensure<T>();
    return static_cast<T*>(AttachComponent(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : components_) {
        if (c->destroyed_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
}

template <class T>
void SceneObject::GetComponents(std::vector<T*>& out) const {
    out.clear();
    for (const auto& c : components_) {
        if (c->destroyed_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
}

template <class T>
void SceneObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    // A prototype is outside every scene: its own active flags stand in for the hierarchy's.
    if (destroyed_ || (!includeInactive && !(world_ ? activeInHierarchy_ : activeSelf_))) return;
    for (const auto& c : components_) {
        if (c->destroyed_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (const auto& child : transform_.children_) {
        child->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (destroyed_ || (!includeInactive && !(world_ ? activeInHierarchy_ : activeSelf_))) return nullptr;
    for (const auto& c : components_) {
        if (c->destroyed_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    for (const auto& child : transform_.children_)
        if (T* found = child->template GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    out.clear();
    CollectInChildren(out, includeInactive, false);
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace eng
