/*
 * Turns a JSON tree into a detached tree of objects and components, and writes such a tree back to
 * JSON. Loading takes two passes: the first creates the objects and loads plain fields while
 * reference fields are queued, and the second resolves the queue once the whole tree stands. The
 * queue points into the JSON, so the JSON must outlive the build. A fault travels up as false or
 * nullptr, and the half-built tree is freed on the way. Saving also takes two passes, first
 * mapping targets to paths, then writing the objects.
 */
#include "platform/core/Template.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

namespace eng {

// Builds prototypes field by field; a friend of SceneObject and Component.
class TemplateBuilder {
public:
    explicit TemplateBuilder(std::string_view origin) : origin_(origin) {}

    std::unique_ptr<SceneObject> Build(const Json& tree, std::string& error) {
        // The root's fallback name is the origin without folders and last extension:
        // "ui/Item.v2.json" gives "Item.v2". A dot in first place is kept, so ".json" stays whole
        // instead of becoming empty.
        std::string defaultName(origin_);
        if (size_t slash = defaultName.find_last_of("/\\"); slash != std::string::npos) defaultName.erase(0, slash + 1);
        if (size_t dot = defaultName.rfind('.'); dot != std::string::npos && dot > 0) defaultName.erase(dot);
        auto root = BuildObject(tree, nullptr, "", defaultName.empty() ? "GameObject" : defaultName, 1);
        if (!root) {
            error = error_;
            return nullptr;
        }
        SceneObject* rootPtr = root.get();
        // An empty path must be told apart from a missing one here, because a null result means
        // that the path leads nowhere. Other paths go through Transform::Find, which takes the
        // first match among siblings of the same name.
        RefResolve resolve = [rootPtr](const std::string& path) -> SceneObject* {
            if (path.empty() || path == ".") return rootPtr;
            Transform* t = rootPtr->transform_.Find(path);
            return t ? t->owner_ : nullptr;
        };
        // Runs only after the whole tree is built, since a reference may name an object that comes
        // later in the file than its holder.
        for (const PendingRef& p : refs_) {
            std::string why;
            if (!p.field->loadRef(*p.component, *p.value, resolve, why)) {
                error = Where(p.objectPath, p.typeName) + why;
                return nullptr;
            }
        }
        return root;
    }

private:
    // A reference field waiting for the second pass. The pointers are borrowed: the component
    // belongs to its object, the value to the caller's JSON. The path and type name are copies
    // kept for error messages.
    struct PendingRef {
        Component* component;
        const FieldInfo* field;
        const Json* value;
        std::string objectPath;
        std::string typeName;
    };

    std::string Where(const std::string& objectPath, const std::string& typeName = "") const {
        std::string w = std::string(origin_) + ": object \"" + (objectPath.empty() ? "<root>" : objectPath) + "\"";
        if (!typeName.empty()) w += ": component \"" + typeName + "\"";
        return w + ": ";
    }

    bool Fail(std::string message) {
        error_ = std::move(message);
        return false;
    }

    // A missing key is a success that leaves `out` alone, so callers put the default there first.
    // The whole-number check comes before get_to because the JSON library would turn 1.5 into the
    // int 1 without throwing.
    template <class T>
    bool Read(const Json& node, const char* key, T& out, const std::string& objectPath) {
        auto it = node.find(key);
        if (it == node.end()) return true;
        if (!FitsWhole<T>(*it)) return Fail(Where(objectPath) + "\"" + key + "\": " + WholeNumberText<T>());
        try {
            it->get_to(out);
            return true;
        } catch (const std::exception& e) {
            return Fail(Where(objectPath) + "\"" + key + "\": " + JsonErrorText(e));
        }
    }

    // Builds one object and, by recursion, its subtree. The root has depth 1. The result stays
    // owned by a local pointer until it is complete, so an early return frees everything built
    // below it.
    std::unique_ptr<SceneObject> BuildObject(const Json& node, Transform* parent, const std::string& parentPath,
                                             const std::string& defaultName, int depth) {
        if (!node.is_object()) {
            Fail(Where(parentPath) + "a child must be a JSON object, not " + JsonTypeName(node));
            return nullptr;
        }
        std::string name = defaultName;
        if (auto it = node.find("name"); it != node.end()) {
            if (!it->is_string()) {
                // The message uses the parent's path, because without a valid name this object has
                // no path of its own yet.
                Fail(Where(parentPath) + "\"name\" must be a string, not " + JsonTypeName(*it));
                return nullptr;
            }
            name = it->get<std::string>();
        }
        // The root's path is empty and its name never appears in paths. A child "Body" of the root
        // gets "Body", and its child "Outline" gets "Body/Outline". Testing `parent` separates the
        // root from its direct children, as both receive an empty parentPath.
        const std::string path = parent ? (parentPath.empty() ? name : parentPath + "/" + name) : "";
        static const char* const kKeys[] = {"name", "layer", "active", "position", "rotation", "scale", "components",
                                            "children"};
        for (const auto& item : node.items()) {
            const std::string& key = item.key();  // a lambda cannot capture a structured binding in clang 14
            if (std::find_if(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return key == k; }) ==
                std::end(kKeys)) {
                Fail(Where(path) + "unknown key \"" + key + "\"");
                return nullptr;
            }
        }
        auto obj = std::unique_ptr<SceneObject>(new SceneObject(name));
        // The link up is set now, but the parent's children_ receives the object only when it is
        // finished. Members are written directly rather than through setters, so the change count
        // of a fresh prototype stays 0.
        obj->transform_.parent_ = parent;
        int layer = 0;
        bool active = true;
        Vec3 position{0.0f}, euler{0.0f}, scale{1.0f};
        if (!Read(node, "layer", layer, path) || !Read(node, "active", active, path) ||
            !Read(node, "position", position, path) || !Read(node, "rotation", euler, path) ||
            !Read(node, "scale", scale, path))
            return nullptr;
        if (layer < 0 || layer > 31) {
            Fail(Where(path) + "\"layer\" must be 0..31, not " + std::to_string(layer));
            return nullptr;
        }
        obj->layer_ = layer;
        obj->activeSelf_ = active;
        obj->transform_.localPosition_ = position;
        obj->transform_.localRotation_ = Rotation::Euler(euler);
        obj->transform_.localScale_ = scale;

        // Components come before children, so in a file with several faults this object's
        // components are reported before anything below it.
        if (auto it = node.find("components"); it != node.end()) {
            if (!it->is_array()) {
                Fail(Where(path) + "\"components\" must be an array, not " + JsonTypeName(*it));
                return nullptr;
            }
            for (const Json& comp : *it)
                if (!BuildComponent(comp, *obj, path)) return nullptr;
        }
        if (auto it = node.find("children"); it != node.end()) {
            if (!it->is_array()) {
                Fail(Where(path) + "\"children\" must be an array, not " + JsonTypeName(*it));
                return nullptr;
            }
            for (const Json& child : *it) {
                // Loading, copying and destroying walk the tree recursively: a bound keeps the
                // stack safe from a file that nests without end.
                if (depth >= kMaxDepth) {
                    Fail(Where(path) + "objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
                    return nullptr;
                }
                auto c = BuildObject(child, &obj->transform_, path, "GameObject", depth + 1);
                if (!c) return nullptr;
                obj->transform_.children_.push_back(std::move(c));
            }
        }
        return obj;
    }

    // Creates one component and attaches it to `obj` as the last step. Components keep the order
    // of the JSON array.
    bool BuildComponent(const Json& node, SceneObject& obj, const std::string& path) {
        if (!node.is_object()) return Fail(Where(path) + "a component must be a JSON object, not " + JsonTypeName(node));
        auto typeIt = node.find("type");
        if (typeIt == node.end() || !typeIt->is_string())
            return Fail(Where(path) + "a component needs \"type\" (the component's class name as a string)");
        const std::string typeName = typeIt->get<std::string>();
        const ComponentType* type = ComponentRegistry::Find(typeName);
        if (!type) return Fail(Where(path) + "unknown component type \"" + typeName + "\"");
        if (!type->create) return Fail(Where(path, typeName) + "the type has no default constructor");
        std::unique_ptr<Component> c = type->create();
        // The owner is set before any field is loaded, so a field loader already finds the
        // component tied to its object.
        c->owner_ = &obj;
        // "type" and "enabled" are taken here and never reach the field table. Every other key
        // must match a registered field, while fields absent from the JSON keep the values that
        // create() gave them.
        for (const auto& [key, value] : node.items()) {
            if (key == "type") continue;
            if (key == "enabled") {
                if (!value.is_boolean()) return Fail(Where(path, typeName) + "\"enabled\" must be true or false");
                c->enabled_ = value.get<bool>();
                continue;
            }
            const FieldInfo* field = nullptr;
            for (const FieldInfo& f : type->fields)
                if (f.name == key) field = &f;
            if (!field) return Fail(Where(path, typeName) + "no field \"" + key + "\"");
            if (field->isRef) {
                // The raw pointer stays valid when `c` moves into the object below, since only the
                // owning pointer moves. If a later key fails, `c` is freed while still queued, but
                // Build then returns before it reads the queue.
                refs_.push_back({c.get(), field, &value, path, typeName});
                continue;
            }
            std::string why;
            if (!field->load(*c, value, why)) return Fail(Where(path, typeName) + why);
        }
        obj.components_.push_back(std::move(c));
        return true;
    }

    static constexpr int kMaxDepth = 64;
    std::string_view origin_;
    std::string error_;
    std::vector<PendingRef> refs_;
};

namespace Template {

std::unique_ptr<SceneObject> FromJson(const Json& tree, std::string_view origin, std::string& error) {
    TemplateBuilder builder(origin);
    return builder.Build(tree, error);
}

// The parsed tree lives in this frame until the build is over, which the queued references rely
// on.
std::unique_ptr<SceneObject> FromText(std::string_view text, std::string_view origin, std::string& error) {
    std::optional<Json> tree = ParseJson(text, origin, error);
    if (!tree) return nullptr;
    return FromJson(*tree, origin, error);
}

namespace {

// Gives an object, its transform and its components the same path, since the reference field's
// type picks among them when loading. Destroyed children are left out together with their
// subtrees, so references to them are written as null.
void PathsOf(const SceneObject& obj, const std::string& path, std::unordered_map<const RefTarget*, std::string>& out) {
    out[&obj] = path;
    out[&obj.transform()] = path;
    for (Component* c : obj.components()) out[c] = path;
    const Transform& t = obj.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        const SceneObject& child = *t.GetChild(i)->gameObject();
        if (child.isDestroyed()) continue;
        PathsOf(child, path.empty() ? child.name() : path + "/" + child.name(), out);
    }
}

Json WriteObject(const SceneObject& obj, const std::unordered_map<const RefTarget*, std::string>& paths) {
    // An empty string and null differ: "" is the root itself, null means no target or one that is
    // not in the map.
    auto pathOf = [&paths](RefTarget* t) -> Json {
        auto it = t ? paths.find(t) : paths.end();
        return it == paths.end() ? Json(nullptr) : Json(it->second);
    };
    Json j;
    j["name"] = obj.name();
    j["layer"] = obj.layer();
    j["active"] = obj.activeSelf();
    j["position"] = obj.transform().localPosition();
    j["rotation"] = obj.transform().localEulerAngles();
    j["scale"] = obj.transform().localScale();
    Json comps = Json::array();
    for (Component* c : obj.components()) {
        // Dereferencing inside typeid yields the component's actual class, not the Component base,
        // so the lookup finds the right field table.
        const ComponentType* type = ComponentRegistry::Find(typeid(*c));
        Json jc;
        jc["type"] = type ? type->name : std::string();
        jc["enabled"] = c->enabled();
        if (type) {
            for (const FieldInfo& f : type->fields) {
                if (f.isRef) {
                    std::vector<RefTarget*> targets = f.targets(*c);
                    // A list keeps one entry per target, with null for those outside, so positions
                    // survive. A single reference uses the first target, or null if there is none.
                    if (f.isList) {
                        Json list = Json::array();
                        for (RefTarget* t : targets) list.push_back(pathOf(t));
                        jc[f.name] = std::move(list);
                    } else {
                        jc[f.name] = pathOf(targets.empty() ? nullptr : targets.front());
                    }
                } else if (f.save) {
                    jc[f.name] = f.save(*c);
                }
            }
        }
        comps.push_back(std::move(jc));
    }
    j["components"] = std::move(comps);
    Json children = Json::array();
    const Transform& t = obj.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        const SceneObject& child = *t.GetChild(i)->gameObject();
        // Must skip the same children as PathsOf, or the output would hold paths to objects it
        // does not contain.
        if (!child.isDestroyed()) children.push_back(WriteObject(child, paths));
    }
    j["children"] = std::move(children);
    return j;
}

}  // namespace

// The paths are collected for the whole tree before writing, because a component may refer to an
// object that is written after it.
Json ToJson(const SceneObject& root) {
    std::unordered_map<const RefTarget*, std::string> paths;
    PathsOf(root, "", paths);
    return WriteObject(root, paths);
}

}  // namespace Template
}  // namespace eng
