// A mesh named by a template is checked when the template is read and built when first asked
// for: once, shared by the template, its instances and every template naming the same file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/mesh/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/RenderModule.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Given both to a file and straight to MeshBuilder, so the mesh from Resources can be compared
// with a direct build of the same text.
constexpr const char* kGoodModel = R"({"parts": [
    {"type": "sphere", "radius": 0.5, "color": "#C83C32"},
    {"type": "cylinder", "radius": 0.05, "height": 0.3, "position": [0, 0.6, 0], "color": "#6E4A28"}]})";

// A folder of this process's own: ctest runs these tests side by side.
struct ModelRoot {
    fs::path root = fs::temp_directory_path() / ("heap_mesh_filter_" + std::to_string(getpid()));
    ModelRoot() {
        // A process id can come round again, so files left by an earlier run are removed before
        // the folders are made.
        fs::remove_all(root);
        fs::create_directories(root / "Models");
        fs::create_directories(root / "Items");
        Resources::ClearRoots();
        // Roots and cached objects are static and outlast a test. Without this, a "Models/apple"
        // loaded earlier could be served in place of the file written here.
        Resources::UnloadAll();
        Resources::AddRoot(root.string());
        RegisterRenderModule();
    }
    ~ModelRoot() {
        Resources::UnloadAll();
        Resources::ClearRoots();
        fs::remove_all(root);
    }
    // `path` is relative to the root and has no extension, the same form that Load takes. The
    // stream is a temporary and closes at the end of the statement, so the file is complete before
    // anything reads it. Writing to the same path again replaces the text.
    void Write(const std::string& path, const std::string& text) const { std::ofstream(root / (path + ".json")) << text; }
    // An item template whose filter names `model`.
    void Item(const std::string& name, const std::string& model) const {
        // For "Models/apple" the file reads {"components": [{"type": "MeshFilter", "mesh":
        // "Models/apple"}]}. The name is put in as it stands, without escaping.
        Write("Items/" + name, R"({"components": [{"type": "MeshFilter", "mesh": ")" + model + R"("}]})");
    }
};

TEST(MeshFilter, ANamedMeshIsBuiltOnFirstUseOnceAndSharedByInstancesAndOtherTemplates) {
    // Declared before the world, so it is destroyed after it: the instances go first, then the
    // cached resources and the files.
    ModelRoot files;
    files.Write("Models/apple", kGoodModel);
    files.Item("a", "Models/apple");
    files.Item("b", "Models/apple");
    World world;
    SceneObject* a = Resources::Load<SceneObject>("Items/a");
    SceneObject* b = Resources::Load<SceneObject>("Items/b");
    ASSERT_TRUE(a && b) << Resources::LastError();
    // Cached only looks a mesh up, so asking does not build it. The check must stand before the
    // first sharedMesh() call, which does.
    EXPECT_FALSE(Resources::Cached<Mesh>("Models/apple")) << "reading a template builds no mesh";

    SceneObject* first = Instantiate(*a);
    SceneObject* second = Instantiate(*a);
    // The first request, and the one that builds. `second` was instantiated before this point, so
    // its equal pointer below shows that a filter finds the mesh when asked and not when it is
    // copied.
    const std::shared_ptr<Mesh> mesh = first->GetComponent<MeshFilter>()->sharedMesh();
    ASSERT_TRUE(mesh);
    EXPECT_FALSE(mesh->empty());
    EXPECT_EQ(Resources::Cached<Mesh>("Models/apple"), mesh);
    EXPECT_EQ(second->GetComponent<MeshFilter>()->sharedMesh(), mesh);
    EXPECT_EQ(a->GetComponent<MeshFilter>()->sharedMesh(), mesh);
    EXPECT_EQ(b->GetComponent<MeshFilter>()->sharedMesh(), mesh);
    // The same triangles as building the file directly.
    std::string error;
    // A second build gives another object, so the two are compared by indices and positions
    // instead of by pointer.
    const std::optional<Mesh> direct = MeshBuilder::FromText(kGoodModel, "apple", error);
    ASSERT_TRUE(direct) << error;
    EXPECT_EQ(mesh->indices, direct->indices);
    ASSERT_EQ(mesh->vertices.size(), direct->vertices.size());
    for (size_t i = 0; i < mesh->vertices.size(); ++i) ASSERT_EQ(mesh->vertices[i].position, direct->vertices[i].position);

    // A template read after the build takes the built mesh.
    files.Item("c", "Models/apple");
    SceneObject* c = Resources::Load<SceneObject>("Items/c");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->GetComponent<MeshFilter>()->sharedMesh(), mesh);
    // An own copy leaves the shared mesh alone.
    Mesh* own = second->GetComponent<MeshFilter>()->mesh();
    // mesh() gives `second` a copy of its own, while `first` goes on with the shared one.
    EXPECT_NE(own, mesh.get());
    EXPECT_EQ(first->GetComponent<MeshFilter>()->sharedMesh(), mesh);
}

TEST(MeshFilter, ABadModelFailsTheTemplateThatNamesItWithTheFileAndThePart) {
    struct Case {
        const char* what;
        const char* text;
        const char* problem;
    };
    // The texts fail at different depths: as JSON, in a field of part 0, and in the shape of part
    // 1. Parts count from 0, so the valid box in front makes the extrusion number 1. Its outline
    // crosses where the edges (0,0)-(1,1) and (1,0)-(0,1) meet, at (0.5, 0.5).
    const Case cases[] = {
        {"truncated", R"({"parts": [{"type": "sphere", "radius": )", "invalid JSON"},
        {"a field missing", R"({"parts": [{"type": "sphere", "color": "#FFFFFF", "radius": "big"}]})", "parts[0] (sphere)"},
        // Found only by shaping the outline, which the check does without making triangles.
        {"an outline crossing itself",
         R"({"parts": [{"type": "box", "size": [1, 1, 1], "color": "#FFFFFF"}, {"type": "extrude", "color": "#FFFFFF",
             "depth": 0.2, "outline": [[0, 0], [1, 1], [1, 0], [0, 1]]}]})",
         "parts[1] (extrude): outline crosses itself"},
    };
    for (const Case& c : cases) {
        // New folders and an empty cache for each case, as all of them use the same two names.
        ModelRoot files;
        files.Write("Models/bad", c.text);
        files.Item("bad", "Models/bad");
        Log::Capture log;
        EXPECT_FALSE(Resources::Load<SceneObject>("Items/bad")) << c.what;
        const std::string& error = Resources::LastError();
        EXPECT_NE(error.find("field \"mesh\""), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find((files.root / "Models/bad.json").string()), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << c.what << ": " << error;
    }
}

TEST(MeshFilter, AModelSpoiltAfterTheTemplateWasReadIsNamedOnceWhenFirstUsed) {
    ModelRoot files;
    files.Write("Models/apple", kGoodModel);
    files.Item("a", "Models/apple");
    World world;
    SceneObject* proto = Resources::Load<SceneObject>("Items/a");
    ASSERT_TRUE(proto) << Resources::LastError();
    // The template has already passed its check with the good text, so this damage can only come
    // to light when the mesh is built.
    files.Write("Models/apple", R"({"parts": [)");
    SceneObject* first = Instantiate(*proto);
    SceneObject* second = Instantiate(*proto);
    // Capturing starts after the instances are made, so the count covers the three requests below.
    Log::Capture log;
    EXPECT_FALSE(first->GetComponent<MeshFilter>()->sharedMesh());
    EXPECT_FALSE(first->GetComponent<MeshFilter>()->sharedMesh());
    EXPECT_FALSE(second->GetComponent<MeshFilter>()->sharedMesh());
    // Three requests through two instances give one error: the failure is remembered and shared,
    // as a built mesh would be.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, (files.root / "Models/apple.json").string()));
}

}  // namespace
}  // namespace eng
