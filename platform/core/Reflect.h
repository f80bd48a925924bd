#pragma once
// Field reflection for components: each type lists its serialized fields once in a static
//   static void Reflect(eng::Reflector& r) { r.Field("InitScale", &Item::InitScale); r.Ref("Target", &Item::Target); }
// and that list serves template loading (JSON by field name), cloning (current values copied)
// and the remapping of references into a copied subtree.
#include "platform/core/Json.h"
#include "platform/core/Ref.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace eng {

class Component;
class SceneObject;
class Transform;

// A reference to a loaded asset by resource path (template, texture, clip, mesh...). Written in
// JSON as the path string; loading resolves it through Resources::Load<T>. `asset` is the
// loaded value (a shared_ptr, or the prototype pointer for SceneObject).
template <class T>
struct AssetRef;

// Maps a target of the original tree to its copy; returns the argument for targets outside it.
using RefRemap = std::function<RefTarget*(RefTarget*)>;
// Resolves a template path (relative to the template root) to an object; nullptr when missing.
using RefResolve = std::function<SceneObject*(const std::string& path)>;

// One reflected field. Internal to the engine's loading and cloning.
struct FieldInfo {
    std::string name;
    bool isRef = false;
    // Reads the field from JSON; false with `error` set when the value does not fit.
    std::function<bool(Component&, const Json&, std::string& error)> load;
    // For Ref fields: reads a path (or a list of paths) and points the field at the target.
    std::function<bool(Component&, const Json&, const RefResolve&, std::string& error)> loadRef;
    // Copies the field from `source` (same type) into `target`.
    std::function<void(Component& target, const Component& source)> copy;
    // For Ref fields: rewrites targets through the map.
    std::function<void(Component&, const RefRemap&)> remap;
    // Writes a value field as JSON. Empty for types without JSON conversion.
    std::function<Json(const Component&)> save;
    // For Ref fields: the live targets (nullptr for empty or dead entries); a list when isList.
    std::function<std::vector<RefTarget*>(const Component&)> targets;
    bool isList = false;
};

class Reflector {
public:
    // --- declaring fields ---
    // A value field: bool, numbers, std::string, Vec2/3/4, Quat, Color, enums, std::vector of
    // these, AssetRef<T>, and any type with nlohmann to_json/from_json. Types without JSON
    // conversion are still copied by Instantiate (and refused when a template names them).
    template <class C, class M>
    void Field(const char* name, M C::*member);
    // A Ref<T> or std::vector<Ref<T>> field, T being SceneObject, Transform or a Component type.
    template <class C, class T>
    void Ref(const char* name, eng::Ref<T> C::*member);
    template <class C, class T>
    void Ref(const char* name, std::vector<eng::Ref<T>> C::*member);

    // --- reading the list ---
    const std::vector<FieldInfo>& fields() const { return fields_; }
    std::vector<FieldInfo> Take() { return std::move(fields_); }

private:
    template <class T>
    static T* TargetOf(SceneObject* object, const std::string& path, std::string& error);
    template <class T>
    static eng::Ref<T> Remapped(const eng::Ref<T>& ref, const RefRemap& map);
    std::vector<FieldInfo> fields_;
};

// A component type with a static Reflect(Reflector&).
template <class T>
concept Reflectable = requires(Reflector& r) { T::Reflect(r); };

// A type nlohmann can read from JSON.
template <class M>
concept JsonReadable = requires(const Json& j, M& m) { j.get_to(m); };
template <class M>
concept JsonWritable = requires(Json& j, const M& m) { j = m; };

namespace detail {
// Live components of an object, and its transform (keeps this header free of SceneObject).
std::vector<Component*> LiveComponentsOf(SceneObject* object);
Transform* TransformOf(SceneObject* object);
const char* NameOf(SceneObject* object);
}  // namespace detail

// ---------------------------------------------------------------------------------------------
// Template members.

template <class C, class M>
void Reflector::Field(const char* name, M C::*member) {
    FieldInfo f;
    f.name = name;
    f.copy = [member](Component& target, const Component& source) {
        static_cast<C&>(target).*member = static_cast<const C&>(source).*member;
    };
    f.load = [member, fieldName = std::string(name)](Component& target, const Json& value, std::string& error) {
        if constexpr (JsonReadable<M>) {
            if (!FitsWhole<M>(value)) {
                error = "field \"" + fieldName + "\": " + WholeNumberText<M>();
                return false;
            }
            try {
                M parsed{};
                value.get_to(parsed);
                static_cast<C&>(target).*member = std::move(parsed);
                return true;
            } catch (const std::exception& e) {
                error = "field \"" + fieldName + "\": " + JsonErrorText(e);
                return false;
            }
        } else {
            (void)target;
            (void)value;
            error = "field \"" + fieldName + "\" cannot be read from JSON";
            return false;
        }
    };
    if constexpr (JsonWritable<M>) {
        f.save = [member](const Component& source) { return Json(static_cast<const C&>(source).*member); };
    }
    fields_.push_back(std::move(f));
}

template <class T>
T* Reflector::TargetOf(SceneObject* object, const std::string& path, std::string& error) {
    if constexpr (std::is_same_v<T, SceneObject>) {
        return object;
    } else if constexpr (std::is_same_v<T, Transform>) {
        return detail::TransformOf(object);
    } else {
        for (Component* c : detail::LiveComponentsOf(object)) {
            if (auto* t = dynamic_cast<T*>(c)) return t;
        }
        error = "object \"" + path + "\" has no component of the type the field takes";
        return nullptr;
    }
}

template <class T>
eng::Ref<T> Reflector::Remapped(const eng::Ref<T>& ref, const RefRemap& map) {
    T* raw = ref.Raw();
    if (!raw || !ref) return ref;
    RefTarget* mapped = map(static_cast<RefTarget*>(raw));
    return eng::Ref<T>(static_cast<T*>(mapped));
}

template <class C, class T>
void Reflector::Ref(const char* name, eng::Ref<T> C::*member) {
    FieldInfo f;
    f.name = name;
    f.isRef = true;
    f.copy = [member](Component& target, const Component& source) {
        static_cast<C&>(target).*member = static_cast<const C&>(source).*member;
    };
    f.loadRef = [member, fieldName = std::string(name)](Component& target, const Json& value,
                                                        const RefResolve& resolve, std::string& error) {
        auto& field = static_cast<C&>(target).*member;
        if (value.is_null()) {
            field.Reset();
            return true;
        }
        if (!value.is_string()) {
            error = "field \"" + fieldName + "\": a reference must be a path string or null, not " +
                    JsonTypeName(value);
            return false;
        }
        const std::string path = value.get<std::string>();
        SceneObject* object = resolve(path);
        if (!object) {
            error = "field \"" + fieldName + "\": no object at path \"" + path + "\" in the template";
            return false;
        }
        std::string why;
        T* t = TargetOf<T>(object, path, why);
        if (!t) {
            error = "field \"" + fieldName + "\": " + why;
            return false;
        }
        field = eng::Ref<T>(t);
        return true;
    };
    f.remap = [member](Component& target, const RefRemap& map) {
        auto& field = static_cast<C&>(target).*member;
        field = Remapped(field, map);
    };
    f.targets = [member](const Component& source) {
        T* t = (static_cast<const C&>(source).*member).Get();
        return std::vector<RefTarget*>{t ? static_cast<RefTarget*>(t) : nullptr};
    };
    fields_.push_back(std::move(f));
}

template <class C, class T>
void Reflector::Ref(const char* name, std::vector<eng::Ref<T>> C::*member) {
    FieldInfo f;
    f.name = name;
    f.isRef = true;
    f.copy = [member](Component& target, const Component& source) {
        static_cast<C&>(target).*member = static_cast<const C&>(source).*member;
    };
    f.loadRef = [member, fieldName = std::string(name)](Component& target, const Json& value,
                                                        const RefResolve& resolve, std::string& error) {
        if (!value.is_array()) {
            error = "field \"" + fieldName + "\": a reference list must be an array of paths, not " +
                    JsonTypeName(value);
            return false;
        }
        std::vector<eng::Ref<T>> out;
        for (const Json& item : value) {
            if (item.is_null()) {
                out.emplace_back();
                continue;
            }
            if (!item.is_string()) {
                error = "field \"" + fieldName + "\": a reference must be a path string or null, not " +
                        JsonTypeName(item);
                return false;
            }
            const std::string path = item.get<std::string>();
            SceneObject* object = resolve(path);
            if (!object) {
                error = "field \"" + fieldName + "\": no object at path \"" + path + "\" in the template";
                return false;
            }
            std::string why;
            T* t = TargetOf<T>(object, path, why);
            if (!t) {
                error = "field \"" + fieldName + "\": " + why;
                return false;
            }
            out.emplace_back(t);
        }
        static_cast<C&>(target).*member = std::move(out);
        return true;
    };
    f.remap = [member](Component& target, const RefRemap& map) {
        for (auto& r : static_cast<C&>(target).*member) r = Remapped(r, map);
    };
    f.isList = true;
    f.targets = [member](const Component& source) {
        std::vector<RefTarget*> out;
        for (const auto& r : static_cast<const C&>(source).*member) {
            T* t = r.Get();
            out.push_back(t ? static_cast<RefTarget*>(t) : nullptr);
        }
        return out;
    };
    fields_.push_back(std::move(f));
}

}  // namespace eng
