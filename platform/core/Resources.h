#pragma once
// Assets by resource path: "Panels/UIGameMain" names a file under one of the roots, without its
// extension. Every load is cached per type and path until UnloadAll. Built in: TextAsset (.txt,
// .json, .csv, .xml, .bytes), object templates (Load<SceneObject>, .json) and configuration
// records (LoadConfig<T>, .json read by nlohmann from_json). Other modules register loaders for
// their types. A failed load returns null, logs one error and keeps it in LastError(): the
// message names the path and, for JSON, the line and column.
#include "platform/core/Json.h"
#include "platform/core/TextAsset.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace eng {

class SceneObject;

// What Load<T> gives: the prototype pointer for templates (owned by the cache), else a shared_ptr.
template <class T>
using LoadResult = std::conditional_t<std::is_same_v<T, SceneObject>, SceneObject*, std::shared_ptr<T>>;

class Resources {
public:
    // --- roots ---
    // Adds a folder to search; earlier roots win when several hold a path.
    static void AddRoot(std::string directory);
    static void ClearRoots();
    static const std::vector<std::string>& Roots();
    // The file behind a resource path with one of the extensions (tried in order, in each root),
    // or "" when none exists.
    static std::string ResolvePath(std::string_view path, const std::vector<std::string>& extensions);

    // --- loading ---
    template <class T>
    static LoadResult<T> Load(std::string_view path);
    // A JSON file read into a record by field names (nlohmann from_json); cached per type.
    template <class T>
    static std::shared_ptr<T> LoadConfig(std::string_view path);
    // Reads and parses a JSON file (not cached); nullopt and LastError() on failure.
    static std::optional<Json> LoadJson(std::string_view path);

    // --- loaders for other modules' types ---
    // `load` reads one file (the resolved full path) and returns the asset, or nullptr with `error`
    // set. A later registration for the same type replaces the earlier one.
    template <class T>
    static void RegisterLoader(std::vector<std::string> extensions,
                               std::function<std::shared_ptr<T>(const std::string& file, std::string& error)> load);
    // The cached asset of type T at `path`, or nullptr when none is; loads nothing, logs nothing.
    template <class T>
    static std::shared_ptr<T> Cached(std::string_view path);
    // Caches an asset a loader made for another type (a sprite's texture), so that a later
    // Load<T>(path) shares it instead of reading the file again.
    template <class T>
    static void Store(std::string_view path, std::shared_ptr<T> asset);

    // --- errors and cache ---
    // The message of the last failed load ("" after a success is not guaranteed: read it on failure).
    static const std::string& LastError();
    // Drops every cached asset. Prototype pointers from Load<SceneObject> die with it.
    static void UnloadAll();
    // Drops the cached assets at `path`, of every type but templates (whose prototypes callers
    // keep as raw pointers); whoever still holds one keeps it, and the next load reads the file.
    static void Unload(std::string_view path);

private:
    using ErasedLoad = std::function<std::shared_ptr<void>(const std::string& file, std::string& error)>;
    static std::shared_ptr<void> LoadErased(std::type_index type, std::string_view path);
    static std::shared_ptr<void> LoadConfigErased(std::type_index type, std::string_view path,
                                                  const std::function<std::shared_ptr<void>(const Json&)>& convert);
    static SceneObject* LoadTemplate(std::string_view path);
    static std::shared_ptr<TextAsset> LoadText(std::string_view path);
    static void RegisterErased(std::type_index type, std::vector<std::string> extensions, ErasedLoad load);
    static std::shared_ptr<void> CachedErased(std::type_index type, std::string_view path);
    static void StoreErased(std::type_index type, std::string_view path, std::shared_ptr<void> asset);
};

// A reference to an asset by resource path, as component fields hold it (AssetRef<Texture>,
// AssetRef<SceneObject> for a template). JSON: the path string, or null for none.
template <class T>
struct AssetRef {
    std::string path;
    LoadResult<T> asset{};

    explicit operator bool() const { return static_cast<bool>(asset); }
    auto operator->() const { return asset; }
};

// ---------------------------------------------------------------------------------------------
// Template members.

template <class T>
LoadResult<T> Resources::Load(std::string_view path) {
    if constexpr (std::is_same_v<T, SceneObject>) {
        return LoadTemplate(path);
    } else if constexpr (std::is_same_v<T, TextAsset>) {
        return LoadText(path);
    } else {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), path));
    }
}

template <class T>
std::shared_ptr<T> Resources::LoadConfig(std::string_view path) {
    return std::static_pointer_cast<T>(LoadConfigErased(typeid(T), path, [](const Json& j) {
        auto record = std::make_shared<T>();
        j.get_to(*record);  // throws on a mismatch; caught and reported with the path
        return std::shared_ptr<void>(std::move(record));
    }));
}

template <class T>
void Resources::RegisterLoader(std::vector<std::string> extensions,
                               std::function<std::shared_ptr<T>(const std::string& file, std::string& error)> load) {
    RegisterErased(typeid(T), std::move(extensions),
                   [load = std::move(load)](const std::string& file, std::string& error) -> std::shared_ptr<void> {
                       return load(file, error);
                   });
}

template <class T>
std::shared_ptr<T> Resources::Cached(std::string_view path) {
    return std::static_pointer_cast<T>(CachedErased(typeid(T), path));
}

template <class T>
void Resources::Store(std::string_view path, std::shared_ptr<T> asset) {
    StoreErased(typeid(T), path, std::move(asset));
}

// JSON for AssetRef: the path string; reading loads the asset and throws (caught by the template
// loader, which reports the field) when it is missing.
template <class T>
void to_json(Json& j, const AssetRef<T>& a) {
    j = a.path.empty() ? Json(nullptr) : Json(a.path);
}
template <class T>
void from_json(const Json& j, AssetRef<T>& a) {
    if (j.is_null()) {
        a = AssetRef<T>{};
        return;
    }
    a.path = j.get<std::string>();
    a.asset = Resources::Load<T>(a.path);
    if (!a.asset) throw std::runtime_error("asset \"" + a.path + "\" could not be loaded: " + Resources::LastError());
}

}  // namespace eng
