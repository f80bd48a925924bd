#pragma once
// Loading meshes by resource path: after RegisterMeshLoader(), Resources::Load<Mesh>(
// "Models/fruits/apple") builds resources/Models/fruits/apple.json once and caches it. The
// cached mesh is shared by every user: treat it as read-only (copy it to change it).
// Component fields name meshes through MeshRef, which checks the file when the template is read
// and builds the mesh only when something first asks for it.
#include <memory>
#include <string>

#include "platform/core/Json.h"
#include "platform/mesh/Mesh.h"

namespace eng {

// Registers the loaders for Mesh and MeshRecipe (.json model files) with Resources; calling it
// again is harmless. A bad model file fails the load with one logged error naming the file,
// part and problem.
void RegisterMeshLoader();

// A mesh field: a resource path (JSON: the path string, or null) or a mesh made by code.
// Reading it loads the file's MeshRecipe, so a bad file fails the template there, named; the
// triangles wait for the first get(), which takes the mesh from Resources' cache or builds and
// stores it there. Copies share that one lookup: a template and every instance of it build at
// most once and hold the same mesh, as does every other ref naming the path.
class MeshRef {
public:
    MeshRef() = default;
    explicit MeshRef(std::shared_ptr<Mesh> mesh);
    // Refers to `path` without reading it (from_json reads it).
    static MeshRef Named(std::string path);

    // The mesh, built on the first call; nullptr when there is none or it cannot be built (the
    // failure logged once for all the copies, naming the file).
    const std::shared_ptr<Mesh>& get() const;
    // "" for a mesh made by code or none.
    const std::string& path() const;

private:
    friend void from_json(const Json& j, MeshRef& ref);
    struct Slot {
        std::string path;
        std::shared_ptr<Mesh> mesh;
        bool resolved = false;
    };
    std::shared_ptr<Slot> slot_;
};

// Reading checks the model file and throws (caught by the template loader, which names the
// field) when it is missing or bad.
void to_json(Json& j, const MeshRef& ref);
void from_json(const Json& j, MeshRef& ref);

}  // namespace eng
