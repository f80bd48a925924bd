/*
 * Connects mesh building to the resource cache and gives components a mesh reference that resolves
 * late. The two registered loaders read the same kind of file: one yields a finished Mesh, the
 * other only its MeshRecipe, which from_json loads to check a file before a mesh is wanted. A
 * MeshRef points at a slot shared by its copies, so the first get() through one copy settles the
 * result for the others. Reading and resolving both go through Resources, so RegisterMeshLoader
 * has to run first.
 */
#include "platform/mesh/MeshResources.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "platform/core/Resources.h"
#include "platform/mesh/MeshBuilder.h"

namespace eng {

namespace {

bool ReadText(const std::string& file, std::string& text, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return false;
    }
    std::ostringstream out;
    // An empty file inserts nothing and sets failbit on `out`, but str() still gives "". The read
    // then counts as done and the builder gets the empty text.
    out << in.rdbuf();
    text = out.str();
    return true;
}

// Resources puts the file in front of the message already.
void DropFilePrefix(const std::string& file, std::string& error) {
    // rfind from position 0 matches only at the very start, so a file name further on is kept.
    // With file "a.json", "a.json: bad part" loses 6 + 2 characters and becomes "bad part".
    if (error.rfind(file + ": ", 0) == 0) error.erase(0, file.size() + 2);
}

}  // namespace

void RegisterMeshLoader() {
    Resources::RegisterLoader<Mesh>({".json"}, [](const std::string& file, std::string& error) -> std::shared_ptr<Mesh> {
        std::string text;
        if (!ReadText(file, text, error)) return nullptr;
        auto mesh = MeshBuilder::FromText(text, file, error);
        if (!mesh) {
            DropFilePrefix(file, error);
            return nullptr;
        }
        return std::make_shared<Mesh>(std::move(*mesh));
    });
    Resources::RegisterLoader<MeshRecipe>(
        {".json"}, [](const std::string& file, std::string& error) -> std::shared_ptr<MeshRecipe> {
            std::string text;
            if (!ReadText(file, text, error)) return nullptr;
            auto recipe = MeshBuilder::ReadText(text, file, error);
            if (!recipe) {
                DropFilePrefix(file, error);
                return nullptr;
            }
            return std::make_shared<MeshRecipe>(std::move(*recipe));
        });
}

// --- MeshRef ---

MeshRef::MeshRef(std::shared_ptr<Mesh> mesh) {
    // A null mesh leaves slot_ empty, the same state as a default MeshRef. A real one starts out
    // resolved, so get() does not go to Resources with its empty path.
    if (mesh) slot_ = std::make_shared<Slot>(Slot{"", std::move(mesh), true});
}

MeshRef MeshRef::Named(std::string path) {
    MeshRef ref;
    if (!path.empty()) ref.slot_ = std::make_shared<Slot>(Slot{std::move(path), nullptr, false});
    return ref;
}

const std::shared_ptr<Mesh>& MeshRef::get() const {
    static const std::shared_ptr<Mesh> kNone;
    if (!slot_) return kNone;
    if (!slot_->resolved) {
        // Once, whatever comes of it: a file that cannot be built is reported here and not again.
        slot_->resolved = true;
        // A failed load stores null, which later calls return through every copy of this slot.
        slot_->mesh = Resources::Load<Mesh>(slot_->path);
    }
    return slot_->mesh;
}

const std::string& MeshRef::path() const {
    static const std::string kNone;
    return slot_ ? slot_->path : kNone;
}

// A mesh made by code has no path, so it is written as null and does not come back on reading.
void to_json(Json& j, const MeshRef& ref) { j = ref.path().empty() ? Json(nullptr) : Json(ref.path()); }

void from_json(const Json& j, MeshRef& ref) {
    if (j.is_null()) {
        ref = MeshRef{};
        return;
    }
    std::string path = j.get<std::string>();
    // A mesh built already is taken as it is; otherwise the file is read and checked now.
    if (std::shared_ptr<Mesh> built = Resources::Cached<Mesh>(path)) {
        // This gives `ref` a slot of its own; copies made from it earlier keep the old one. The
        // path is filled in afterwards because the constructor leaves it empty, and to_json would
        // then write null.
        ref = MeshRef(std::move(built));
        ref.slot_->path = std::move(path);
        return;
    }
    if (!Resources::Load<MeshRecipe>(path))
        throw std::runtime_error("asset \"" + path + "\" could not be loaded: " + Resources::LastError());
    ref = MeshRef::Named(std::move(path));
}

}  // namespace eng
