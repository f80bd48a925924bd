/*
 * Holds the tables behind component registration: one owned entry per C++ type, and a sorted name
 * index pointing into those entries. Name can only label an entry that exists, which is why
 * Register calls Ensure first. Both tables sit in a single function-local static.
 */
#include "platform/core/ComponentRegistry.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace eng {
namespace {

struct Registry {
    // Entries never move: the per-type statics in Ensure<T> keep pointers to them.
    std::unordered_map<std::type_index, std::unique_ptr<ComponentType>> byType;
    std::map<std::string, ComponentType*, std::less<>> byName;
};

Registry& GetRegistry() {
    // Built on first use, because HEAP_COMPONENT registers during static initialisation, when a
    // namespace-scope object here might not be constructed yet.
    static Registry r;
    return r;
}

}  // namespace

ComponentType* ComponentRegistry::Lookup(std::type_index type) {
    auto& r = GetRegistry();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second.get();
}

ComponentType& ComponentRegistry::Add(ComponentType entry) {
    auto& r = GetRegistry();
    auto type = entry.type;
    auto& slot = r.byType[type];
    // An entry already present wins and the new one is dropped, so pointers handed out earlier
    // stay valid.
    if (!slot) slot = std::make_unique<ComponentType>(std::move(entry));
    return *slot;
}

bool ComponentRegistry::Name(std::type_index type, std::string_view name) {
    auto& r = GetRegistry();
    ComponentType* entry = Lookup(type);
    if (!entry) return false;
    auto it = r.byName.find(name);
    if (it != r.byName.end() && it->second != entry) {
        Log::Error("ComponentRegistry: the name \"" + std::string(name) +
                   "\" is already taken by another type; register this one under another name");
        return true;
    }
    entry->name = std::string(name);
    // A type registered under two names is found by both, while its entry carries the later one.
    r.byName[entry->name] = entry;
    return true;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    auto& r = GetRegistry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) { return Lookup(type); }

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (const auto& [name, entry] : GetRegistry().byName) out.push_back(name);
    return out;
}

}  // namespace eng
