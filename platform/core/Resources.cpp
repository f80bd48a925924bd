/*
 * Turns resource paths into loaded objects and keeps them in one process-wide state. A load looks
 * in the cache first, then resolves the path against the roots, reads the file and stores the
 * result if that succeeds; LoadJson reads afresh each time. Failures go through Fail, which logs
 * and records the message, and the caller gets an empty result. Roots must be added before a file
 * can be found, and a type needs its loader registered before LoadErased can read it.
 */
#include "platform/core/Resources.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"
#include "platform/log/Log.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace eng {
namespace {

// How one type is read: the extensions to try in order, and a function given the file that was
// found and a string for its error text. A null result counts as failure.
struct Loader {
    std::vector<std::string> extensions;
    std::function<std::shared_ptr<void>(const std::string&, std::string&)> load;
};

struct ResourceState {
    std::vector<std::string> roots;
    // The type is part of the key, so one path can be cached as several types at once.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
    std::map<std::string, std::unique_ptr<SceneObject>, std::less<>> templates;
    std::set<std::string, std::less<>> loadingTemplates;  // guards a template that names itself
    std::map<std::type_index, Loader> loaders;
    std::string lastError;
};

// Never destroyed: cached templates hold components that other modules' static registries list,
// and at exit those may be gone before this (whoever wants a clean end calls UnloadAll first).
ResourceState& Res() {
    static ResourceState* s = new ResourceState;
    return *s;
}

const std::vector<std::string> kTextExtensions = {".txt", ".json", ".csv", ".xml", ".bytes", ".md"};
const std::vector<std::string> kJsonExtensions = {".json"};

std::string Joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& i : items) out += (out.empty() ? "" : ", ") + i;
    return out;
}

// Logs before the move empties message. A later success does not clear lastError, so it is
// meaningful only after a call that failed.
void Fail(std::string message) {
    Log::Error(message);
    Res().lastError = std::move(message);
}

std::string NotFound(std::string_view path, const std::vector<std::string>& extensions) {
    return "Resources: \"" + std::string(path) + "\" not found (tried " + Joined(extensions) + " under " +
           (Res().roots.empty() ? std::string("no roots: call Resources::AddRoot") : Joined(Res().roots)) + ")";
}

bool ReadFile(const std::string& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    // An empty file sets the fail bit on ss, not on in, so it still reads as success with empty
    // text.
    ss << in.rdbuf();
    out = ss.str();
    return !in.bad();
}

// Reads and parses a JSON resource; sets the error naming the file (and line and column).
std::optional<Json> ReadJson(std::string_view path, std::string& file) {
    file = Resources::ResolvePath(path, kJsonExtensions);
    if (file.empty()) {
        Fail(NotFound(path, kJsonExtensions));
        return std::nullopt;
    }
    std::string text;
    if (!ReadFile(file, text)) {
        Fail("Resources: cannot read " + file);
        return std::nullopt;
    }
    std::string error;
    std::optional<Json> tree = ParseJson(text, file, error);
    if (!tree) Fail("Resources: " + error);
    return tree;
}

}  // namespace

// --- roots ---

void Resources::AddRoot(std::string directory) {
    auto& roots = Res().roots;
    if (std::find(roots.begin(), roots.end(), directory) == roots.end()) roots.push_back(std::move(directory));
}

void Resources::ClearRoots() { Res().roots.clear(); }

const std::vector<std::string>& Resources::Roots() { return Res().roots; }

std::string Resources::ResolvePath(std::string_view path, const std::vector<std::string>& extensions) {
    namespace fs = std::filesystem;
    // Resource paths name files under a root: no absolute paths, no ".." steps out of it.
    if (path.empty() || path.front() == '/') return "";
    // Compares whole path parts, so "a/../b" is refused while "a..b" is allowed.
    for (const auto& part : fs::path(std::string(path)))
        if (part == "..") return "";
    for (const auto& root : Res().roots) {
        for (const auto& ext : extensions) {
            fs::path candidate = fs::path(root) / (std::string(path) + ext);
            std::error_code ec;
            if (fs::is_regular_file(candidate, ec)) return candidate.string();
        }
    }
    return "";
}

// --- loading ---

std::shared_ptr<TextAsset> Resources::LoadText(std::string_view path) {
    auto key = std::make_pair(std::type_index(typeid(TextAsset)), std::string(path));
    if (auto it = Res().cache.find(key); it != Res().cache.end()) return std::static_pointer_cast<TextAsset>(it->second);
    std::string file = ResolvePath(path, kTextExtensions);
    if (file.empty()) {
        Fail(NotFound(path, kTextExtensions));
        return nullptr;
    }
    auto asset = std::make_shared<TextAsset>();
    asset->name = std::string(path);
    asset->file = file;
    if (!ReadFile(file, asset->text)) {
        Fail("Resources: cannot read " + file);
        return nullptr;
    }
    // Stored only on success, so a failed path is tried again on the next call.
    Res().cache[key] = asset;
    return asset;
}

SceneObject* Resources::LoadTemplate(std::string_view path) {
    auto& s = Res();
    if (auto it = s.templates.find(path); it != s.templates.end()) return it->second.get();
    // Present while this path is being built further up the call stack; without the check a
    // template that reaches itself would recurse without end.
    if (s.loadingTemplates.count(path)) {
        Fail("Resources: template \"" + std::string(path) + "\" refers to itself");
        return nullptr;
    }
    std::string file;
    std::optional<Json> tree = ReadJson(path, file);
    if (!tree) return nullptr;
    s.loadingTemplates.insert(std::string(path));
    std::string error;
    std::unique_ptr<SceneObject> proto = Template::FromJson(*tree, file, error);
    // Removed before the result is checked, so a template that failed to build can be tried again
    // rather than being reported as referring to itself.
    s.loadingTemplates.erase(s.loadingTemplates.find(path));
    if (!proto) {
        Fail("Resources: " + error);
        return nullptr;
    }
    SceneObject* raw = proto.get();
    s.templates.emplace(std::string(path), std::move(proto));
    return raw;
}

std::optional<Json> Resources::LoadJson(std::string_view path) {
    std::string file;
    return ReadJson(path, file);
}

std::shared_ptr<void> Resources::LoadConfigErased(std::type_index type, std::string_view path,
                                                  const std::function<std::shared_ptr<void>(const Json&)>& convert) {
    // The prefix keeps a converted config apart from an asset of the same type and path stored by
    // LoadErased.
    auto key = std::make_pair(type, "config:" + std::string(path));
    if (auto it = Res().cache.find(key); it != Res().cache.end()) return it->second;
    std::string file;
    std::optional<Json> tree = ReadJson(path, file);
    if (!tree) return nullptr;
    // convert may throw when the JSON does not fit the record; nothing is cached then, and the
    // error names the file.
    try {
        std::shared_ptr<void> record = convert(*tree);
        Res().cache[key] = record;
        return record;
    } catch (const std::exception& e) {
        Fail("Resources: " + file + ": " + JsonErrorText(e));
        return nullptr;
    }
}

std::shared_ptr<void> Resources::LoadErased(std::type_index type, std::string_view path) {
    auto& s = Res();
    auto key = std::make_pair(type, std::string(path));
    if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;
    auto loader = s.loaders.find(type);
    if (loader == s.loaders.end()) {
        Fail("Resources: no loader registered for the type asked for \"" + std::string(path) +
             "\"; its module registers one with Resources::RegisterLoader");
        return nullptr;
    }
    std::string file = ResolvePath(path, loader->second.extensions);
    if (file.empty()) {
        Fail(NotFound(path, loader->second.extensions));
        return nullptr;
    }
    std::string error;
    std::shared_ptr<void> asset;
    try {
        asset = loader->second.load(file, error);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!asset) {
        Fail("Resources: " + file + ": " + (error.empty() ? std::string("the loader failed") : error));
        return nullptr;
    }
    s.cache[key] = asset;
    return asset;
}

// Looks without loading or reporting, so null here is an ordinary miss.
std::shared_ptr<void> Resources::CachedErased(std::type_index type, std::string_view path) {
    auto& s = Res();
    auto it = s.cache.find(std::make_pair(type, std::string(path)));
    return it != s.cache.end() ? it->second : nullptr;
}

void Resources::StoreErased(std::type_index type, std::string_view path, std::shared_ptr<void> asset) {
    if (asset) Res().cache[std::make_pair(type, std::string(path))] = std::move(asset);
}

// Registering a type again replaces its loader, but assets already cached stay.
void Resources::RegisterErased(std::type_index type, std::vector<std::string> extensions, ErasedLoad load) {
    Res().loaders[type] = Loader{std::move(extensions), std::move(load)};
}

// --- errors and cache ---

const std::string& Resources::LastError() { return Res().lastError; }

// Drops the cache's share of each asset, so holders of a shared_ptr keep theirs, while prototype
// pointers from LoadTemplate become invalid. Roots, loaders and the last error remain.
void Resources::UnloadAll() {
    auto& s = Res();
    s.cache.clear();
    s.templates.clear();
}

void Resources::Unload(std::string_view path) {
    auto& cache = Res().cache;
    // The type leads the key, so entries for one path are scattered and the whole map is scanned;
    // erase returns the next iterator, which keeps the loop valid.
    for (auto it = cache.begin(); it != cache.end();) it = it->first.second == path ? cache.erase(it) : std::next(it);
}

}  // namespace eng
