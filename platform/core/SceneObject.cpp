/*
 * Builds, switches on and off, destroys and clones the objects of a scene tree, in which each
 * parent's transform owns its children and the World owns the roots. An object without a World is
 * a prototype: it never becomes active and is not queued for destruction. Entering the scene
 * follows one order: link to parent and World, register the components, then RefreshActive, which
 * spreads the active state down the tree. Destroying only marks a subtree dead and queues it with
 * the World, so pointers stay readable until the World frees them. Cloning copies the subtree
 * first and redirects its inner references in a second pass.
 */
#include "platform/core/SceneObject.h"

#include "platform/core/World.h"
#include "platform/log/Log.h"

#include <unordered_map>

namespace eng {

// The transform gets the object's own liveness flag, so one MarkDead on the object empties Refs to
// both.
SceneObject::SceneObject(std::string name) : name_(std::move(name)), transform_(this, liveness()) {}

SceneObject::~SceneObject() {
    // Children first, then components, matching the destroy order of the hooks.
    transform_.children_.clear();
    components_.clear();
}

// --- creating and destroying ---

SceneObject* SceneObject::Create(std::string name, Transform* parent) {
    // A parent decides the World, even when the parent is a prototype and that World is null; the
    // new object then joins the prototype and stays inactive.
    World* world = parent ? parent->owner_->world_ : World::Active();
    if (!parent && !world) {
        HEAP_ASSERT(false, "SceneObject::Create: no active World; create an eng::World first");
        return nullptr;
    }
    auto owned = std::unique_ptr<SceneObject>(new SceneObject(std::move(name)));
    SceneObject* obj = owned.get();
    obj->world_ = world;
    obj->transform_.parent_ = parent;
    if (parent) {
        parent->children_.push_back(std::move(owned));
    } else {
        world->roots_.push_back(std::move(owned));
    }
    // There are no components or children yet, so this runs no hooks and only settles
    // activeInHierarchy_. It needs world_ and parent_ to be set.
    obj->RefreshActive();
    return obj;
}

void SceneObject::Destroy(SceneObject* object) {
    if (!object || object->destroyed_) return;
    if (!object->world_) {
        HEAP_ASSERT(false, "SceneObject::Destroy: this is a template prototype owned by Resources; destroy the "
                           "instances, or call Resources::UnloadAll");
        return;
    }
    // Marking comes before queueing: Refs to the whole subtree read null as soon as this returns,
    // while the memory waits for the World. The destroyed_ test above makes a repeated call
    // harmless.
    object->MarkDestroyed();
    object->world_->QueueDestroy(object);
}

void SceneObject::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    SceneObject* owner = component->owner_;
    if (!owner->world_) {
        HEAP_ASSERT(false, "SceneObject::Destroy: the component belongs to a template prototype; destroy it on an "
                           "instance");
        return;
    }
    component->MarkDestroyed();
    owner->world_->QueueDestroy(component);
}

namespace {
SceneObject* FindIn(SceneObject* obj, std::string_view name) {
    // An inactive object hides its whole subtree from the search. Destroyed objects drop out here
    // too, since MarkDestroyed clears activeInHierarchy_.
    if (!obj->activeInHierarchy()) return nullptr;
    if (obj->name() == name) return obj;
    Transform& t = obj->transform();
    for (int i = 0; i < t.childCount(); ++i)
        if (SceneObject* found = FindIn(t.GetChild(i)->gameObject(), name)) return found;
    return nullptr;
}
}  // namespace

SceneObject* SceneObject::Find(std::string_view name) {
    World* world = World::Active();
    if (!world || name.empty()) return nullptr;
    // A name with a slash is a path from a root. "/Canvas/Panel/Title" loses its leading slash,
    // then splits into rootName "Canvas" and rest "Panel/Title". When several roots share the
    // name, the next one is tried if the first leads to no active object.
    if (name.find('/') != std::string_view::npos) {
        if (name.front() == '/') name.remove_prefix(1);
        size_t slash = name.find('/');
        std::string_view rootName = name.substr(0, slash);
        std::string_view rest = slash == std::string_view::npos ? std::string_view{} : name.substr(slash + 1);
        for (const auto& root : world->roots_) {
            if (root->destroyed_ || root->name_ != rootName) continue;
            Transform* t = root->transform_.Find(rest);
            if (t && t->owner_->activeInHierarchy_) return t->owner_;
        }
        return nullptr;
    }
    for (const auto& root : world->roots_)
        if (SceneObject* found = FindIn(root.get(), name)) return found;
    return nullptr;
}

void SceneObject::SetDontDestroyOnLoad() {
    // Unity keeps the whole root of a child passed here.
    transform_.root()->owner_->dontDestroyOnLoad_ = true;
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        HEAP_ASSERT(false, "SceneObject::SetLayer: layers are 0..31");
        return;
    }
    layer_ = layer;
}

// --- activation ---

void SceneObject::SetActive(bool active) {
    // Under an inactive parent the new activeSelf_ is stored but RefreshActive finds no change, so
    // it takes effect only once the parent becomes active.
    if (destroyed_ || activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
}

void SceneObject::RefreshActive() {
    if (destroyed_) return;
    const Transform* p = transform_.parent_;
    const bool parentActive = p ? p->owner_->activeInHierarchy_ : world_ != nullptr;
    const bool now = activeSelf_ && parentActive && world_ != nullptr;
    // Stopping here is enough for the whole subtree: children derive their state from this flag,
    // so if it stands, theirs do too.
    if (now == activeInHierarchy_) return;
    // Written before the walk because each child reads its parent's activeInHierarchy_, and so
    // does an object that a hook creates under this one.
    activeInHierarchy_ = now;
    // Hooks may add components or children: walk by index and over a snapshot.
    std::vector<SceneObject*> children;
    children.reserve(transform_.children_.size());
    for (const auto& c : transform_.children_) children.push_back(c.get());
    if (now) {
        // Activation goes from parent to children, deactivation from children to parent. The size
        // is read again on each turn, so components added by a hook don't upset the loop.
        for (size_t i = 0; i < components_.size(); ++i) components_[i]->RefreshEnabled();
        for (SceneObject* c : children) c->RefreshActive();
    } else {
        for (SceneObject* c : children) c->RefreshActive();
        for (size_t i = 0; i < components_.size(); ++i) {
            // Routines end even on a component that is itself disabled, because they depend on the
            // object being active.
            components_[i]->StopRoutinesNow();
            components_[i]->RefreshEnabled();
        }
    }
}

void SceneObject::MarkDestroyed() {
    if (destroyed_) return;
    destroyed_ = true;
    // No hook runs here: OnDisable comes at the destroy point, from the components' own flags.
    activeInHierarchy_ = false;
    Transform::CountHierarchyChange();
    MarkDead();  // the Transform shares this liveness
    // The mark reaches every component and descendant in this same call; a child destroyed earlier
    // returns at once.
    for (const auto& c : components_) c->MarkDestroyed();
    for (const auto& c : transform_.children_) c->MarkDestroyed();
}

// --- components ---

Component* SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    if (destroyed_) {
        HEAP_ASSERT(false, "AddComponent on a destroyed object; check the object's Ref before adding");
        return nullptr;
    }
    Component* c = component.get();
    c->owner_ = this;
    components_.push_back(std::move(component));
    // On a prototype the component is only stored. Adopt registers the copies later, when an
    // instance enters a World.
    if (world_) {
        world_->RegisterComponent(c);
        c->RefreshEnabled();
    }
    return c;
}

std::vector<Component*> SceneObject::components() const {
    std::vector<Component*> out;
    out.reserve(components_.size());
    // Destroyed components stay in components_ until they are freed, so they are filtered out
    // here.
    for (const auto& c : components_)
        if (!c->destroyed_) out.push_back(c.get());
    return out;
}

// ---------------------------------------------------------------------------------------------
// Cloning.

struct SceneObjectAccess {
    using Map = std::unordered_map<const RefTarget*, RefTarget*>;

    // The structure, transforms and component fields, detached (no world, no hooks).
    static std::unique_ptr<SceneObject> CloneTree(const SceneObject& src, Map& map,
                                                  std::vector<std::pair<const Component*, Component*>>& pairs) {
        // The map and pairs gather every copied object, transform and component across the
        // recursion. Destroyed children and components are left out. activeInHierarchy_ is not
        // copied, since Place works it out.
        auto copy = std::unique_ptr<SceneObject>(new SceneObject(src.name_));
        copy->layer_ = src.layer_;
        copy->activeSelf_ = src.activeSelf_;
        copy->transform_.localPosition_ = src.transform_.localPosition_;
        copy->transform_.localRotation_ = src.transform_.localRotation_;
        copy->transform_.localScale_ = src.transform_.localScale_;
        map[&src] = copy.get();
        // The transform needs its own entry because a Ref to a Transform looks itself up by the
        // transform's address, not the object's.
        map[&src.transform_] = &copy->transform_;
        for (const auto& c : src.components_) {
            const Component& component = *c;
            if (component.destroyed_) continue;
            const ComponentType* type = ComponentRegistry::Find(typeid(component));
            if (!type || !type->create) {
                Log::Error("Instantiate: a component on \"" + src.name_ +
                           "\" cannot be copied: its type has no default constructor");
                continue;
            }
            std::unique_ptr<Component> nc = type->create();
            nc->enabled_ = c->enabled_;
            for (const FieldInfo& f : type->fields) f.copy(*nc, *c);
            // At this point the reference fields still point into the original tree and owner_ is
            // not yet set, so OnCopied must not rely on either.
            nc->OnCopied(*c);
            nc->owner_ = copy.get();
            map[c.get()] = nc.get();
            pairs.emplace_back(c.get(), nc.get());
            copy->components_.push_back(std::move(nc));
        }
        for (const auto& child : src.transform_.children_) {
            if (child->destroyed_) continue;
            auto cc = CloneTree(*child, map, pairs);
            cc->transform_.parent_ = &copy->transform_;
            copy->transform_.children_.push_back(std::move(cc));
        }
        return copy;
    }

    // Registers the whole subtree before Place activates any of it, so the first hook already runs
    // with all its components known to the World.
    static void Adopt(SceneObject* obj, World* world) {
        obj->world_ = world;
        for (const auto& c : obj->components_) world->RegisterComponent(c.get());
        for (const auto& child : obj->transform_.children_) Adopt(child.get(), world);
    }

    static SceneObject* Place(std::unique_ptr<SceneObject> copy, Transform* parent, World* world) {
        SceneObject* raw = copy.get();
        copy->transform_.parent_ = parent;
        if (parent) {
            parent->children_.push_back(std::move(copy));
        } else {
            world->roots_.push_back(std::move(copy));
        }
        Adopt(raw, world);
        raw->RefreshActive();
        return raw;
    }

    static std::unique_ptr<SceneObject> CloneDetached(const SceneObject& original) {
        Map map;
        std::vector<std::pair<const Component*, Component*>> pairs;
        auto copy = CloneTree(original, map, pairs);
        // A reference to something inside the cloned subtree moves to its copy; one to an outside
        // object is not in the map and keeps its target. This must wait for the complete map,
        // because a field may point to a sibling that is copied later.
        RefRemap remap = [&map](RefTarget* target) -> RefTarget* {
            auto it = map.find(target);
            return it == map.end() ? target : it->second;
        };
        for (auto& [src, dst] : pairs) {
            // The lookup can't come back null: only components whose type was found during the
            // copy are in pairs.
            const ComponentType* type = ComponentRegistry::Find(typeid(*src));
            for (const FieldInfo& f : type->fields)
                if (f.isRef) f.remap(*dst, remap);
        }
        return copy;
    }

    // The pose is set before the copy enters the scene, so Awake already sees it.
    static SceneObject* Instantiate(const SceneObject& original, Transform* parent, const Vec3* position,
                                    const Quat* rotation) {
        World* world = parent ? parent->owner_->world_ : World::Active();
        if (!world) {
            HEAP_ASSERT(false, "Instantiate: no active World (or the parent is a prototype); create an eng::World first");
            return nullptr;
        }
        if (original.destroyed_) {
            Log::Error("Instantiate: the original \"" + original.name_ + "\" has been destroyed");
            return nullptr;
        }
        auto copy = CloneDetached(original);
        Transform& t = copy->transform_;
        if (!parent && original.transform_.parent_) {
            // A root copy of a nested object keeps its world pose.
            t.localPosition_ = original.transform_.position();
            t.localRotation_ = original.transform_.rotation();
        }
        // The given pose is in world space and replaces what was copied. Under a parent it is
        // converted to local: with the parent turned 90 degrees and 120 requested about the same
        // axis, the local rotation becomes 30.
        if (position) t.localPosition_ = parent ? parent->InverseTransformPoint(*position) : *position;
        if (rotation) t.localRotation_ = parent ? glm::inverse(parent->rotation()) * *rotation : *rotation;
        return Place(std::move(copy), parent, world);
    }
};

// With no pose given, a copy under a parent keeps the original's local position, rotation and
// scale, now relative to the new parent.
SceneObject* Instantiate(const SceneObject& original, Transform* parent) {
    return SceneObjectAccess::Instantiate(original, parent, nullptr, nullptr);
}

SceneObject* Instantiate(const SceneObject& original, Vec3 position, Quat rotation, Transform* parent) {
    return SceneObjectAccess::Instantiate(original, parent, &position, &rotation);
}

}  // namespace eng
