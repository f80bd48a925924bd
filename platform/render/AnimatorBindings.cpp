/*
 * Turns a property name into a component reference and a setter that the caller can keep, so names
 * are looked up once and not for every value. Registered bindings are tried first; a name without
 * one is split into a component type and a field, and written through the field's reflected
 * loader.
 */
#include "platform/render/AnimatorBindings.h"

#include <map>
#include <typeindex>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"

namespace eng {
namespace {

// Built on first use, so registering during static initialisation works in any order. The
// transparent comparator lets find take a string_view without building a string.
std::map<std::string, AnimatorBindings::Binding, std::less<>>& Registered() {
    static std::map<std::string, AnimatorBindings::Binding, std::less<>> bindings;
    return bindings;
}

}  // namespace

void AnimatorBindings::RegisterFloat(std::string property, Binding binding) {
    Registered()[std::move(property)] = std::move(binding);
}

void AnimatorBindings::UnregisterFloat(std::string_view property) {
    if (auto it = Registered().find(property); it != Registered().end()) Registered().erase(it);
}

bool AnimatorBindings::Resolve(SceneObject& object, std::string_view property, FloatPropertyTarget& out,
                               std::string& error) {
    if (auto it = Registered().find(property); it != Registered().end()) {
        Component* c = it->second.find(object);
        // A registered name ends the search here; the reflected field is not tried as a fallback.
        if (!c) {
            error = "no component for \"" + std::string(property) + "\"";
            return false;
        }
        // The setter is copied, so targets already resolved keep working after UnregisterFloat.
        out = {c->ref<Component>(), it->second.set};
        return true;
    }
    // Splits at the first dot. Without one, the whole name is the type and the field name is
    // empty.
    const size_t dot = property.find('.');
    const std::string typeName(property.substr(0, dot));
    const std::string fieldName(dot == std::string_view::npos ? std::string_view() : property.substr(dot + 1));
    const ComponentType* type = ComponentRegistry::Find(typeName);
    if (!type) {
        error = "no component type named \"" + typeName + "\"";
        return false;
    }
    const FieldInfo* field = nullptr;
    for (const FieldInfo& f : type->fields)
        if (f.name == fieldName && !f.isRef && f.load) field = &f;
    if (!field) {
        error = "component type \"" + typeName + "\" has no field \"" + fieldName + "\"";
        return false;
    }
    for (Component* c : object.components()) {
        // Compares the exact dynamic type, so a component of a derived class does not match. The
        // first match is taken.
        if (std::type_index(typeid(*c)) != type->type) continue;
        // The field's own JSON reader does the conversion; a number never allocates.
        out = {c->ref<Component>(), [load = field->load](Component& target, float value) {
                   std::string ignored;
                   load(target, Json(value), ignored);
               }};
        return true;
    }
    error = "the object has no " + typeName;
    return false;
}

}  // namespace eng
