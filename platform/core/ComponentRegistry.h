#pragma once
// The registry of component types: a factory and the reflected field list per type, and a name
// for those a template may name in "type". Register a type once, in its .cpp:
//   HEAP_COMPONENT(MeshRenderer)
// A static library drops an object file nothing refers to, so a type only ever made from
// templates should also be registered from its module's start-up (ComponentRegistry::Register).
#include "platform/core/Reflect.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace eng {

class Component;

struct ComponentType {
    std::string name;  // "" until registered by name
    std::type_index type;
    // Makes a default-constructed instance; empty for types without a default constructor.
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;  // from T::Reflect, base fields included when it calls them
};

class ComponentRegistry {
public:
    // --- registering ---
    // Registers T under `name` (the class name, by HEAP_COMPONENT). Returns true; a second
    // registration of the same name for another type logs an error and keeps the first.
    template <class T>
    static bool Register(std::string_view name) {
        Ensure<T>();
        return Name(typeid(T), name);
    }
    // The entry for T, made on first use (AddComponent calls this).
    template <class T>
    static const ComponentType& Ensure();

    // --- looking up ---
    static const ComponentType* Find(std::string_view name);
    static const ComponentType* Find(std::type_index type);
    // Every registered name, sorted (for error messages and tools).
    static std::vector<std::string> Names();

private:
    static ComponentType* Lookup(std::type_index type);
    static ComponentType& Add(ComponentType entry);
    static bool Name(std::type_index type, std::string_view name);
};

template <class T>
const ComponentType& ComponentRegistry::Ensure() {
    // One static per type: the map lookup runs once.
    static ComponentType* entry = [] {
        if (ComponentType* found = Lookup(typeid(T))) return found;
        ComponentType e{"", typeid(T), {}, {}};
        if constexpr (std::is_default_constructible_v<T>) {
            e.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        }
        if constexpr (Reflectable<T>) {
            Reflector r;
            T::Reflect(r);
            e.fields = r.Take();
        }
        return &Add(std::move(e));
    }();
    return *entry;
}

}  // namespace eng

#define HEAP_COMPONENT_CAT2(a, b) a##b
#define HEAP_COMPONENT_CAT(a, b) HEAP_COMPONENT_CAT2(a, b)
// Registers a component class under its own (unqualified) name for templates.
#define HEAP_COMPONENT(ClassName)                                                                  \
    [[maybe_unused]] static const bool HEAP_COMPONENT_CAT(kHeapComponentRegistered_, __COUNTER__) = \
        ::eng::ComponentRegistry::Register<ClassName>(#ClassName)
// Registers a class (possibly qualified) under an explicit name.
#define HEAP_COMPONENT_NAMED(Type, Name)                                                           \
    [[maybe_unused]] static const bool HEAP_COMPONENT_CAT(kHeapComponentRegistered_, __COUNTER__) = \
        ::eng::ComponentRegistry::Register<Type>(Name)
