/*
 * Checks the item model templates as data: how many each kind has, their part counts, size, volume
 * and variety, and then how the loader reports a broken file. The fixture points Resources at the
 * source tree and registers the mesh loader; the tests list templates from disk and load them by a
 * path without extension. Roots and loaded resources are global, so both are cleaned up after each
 * test.
 */
#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/core/Resources.h"
#include "platform/log/Log.h"
#include "platform/mesh/MeshBuilder.h"
#include "platform/mesh/MeshResources.h"

namespace {

namespace fs = std::filesystem;

// The item kinds 5 to 24, by the names the game builds kind names from.
const char* const kKinds[] = {"animal", "car", "aricraft", "fruits", "ball", "square", "cylindrictity",
                              "cap", "furniture", "food", "egg", "childrenToy1", "childrenToy2",
                              "sundries1", "sundries2", "musical", "home", "fish", "slice", "badPoint"};

// The item's volume threshold for its size normalisation: a model at or below it is grown,
// so every model stays above it to be treated alike.
constexpr float kMinVolume = 0.18f;

const std::string kResources = std::string(HEAP_SOURCE_DIR) + "/resources";

class ItemModels : public testing::Test {
protected:
    void SetUp() override {
        // Roots left by an earlier test could otherwise answer a load in place of the source
        // folder.
        eng::Resources::ClearRoots();
        eng::Resources::AddRoot(kResources);
        eng::RegisterMeshLoader();
    }
    void TearDown() override {
        eng::Resources::UnloadAll();
        eng::Resources::ClearRoots();
    }
    static std::vector<std::string> Templates(const std::string& kind) {
        std::vector<std::string> names;
        const fs::path dir = fs::path(kResources) / "Models" / kind;
        // directory_iterator throws on a missing folder. With this check a kind without a folder
        // gives an empty list, and the count test then fails with the name of the kind.
        if (fs::is_directory(dir))
            for (const auto& e : fs::directory_iterator(dir))
                if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
        return names;
    }
};

TEST_F(ItemModels, EveryKindHasAtLeastFourTemplatesAndNoFolderIsUnknown) {
    for (const char* kind : kKinds) EXPECT_GE(Templates(kind).size(), 4u) << kind;
    const std::set<std::string> known(std::begin(kKinds), std::end(kKinds));
    // The reverse check: the loops over kKinds would never visit a misspelt folder, so its models
    // would go untested.
    for (const auto& e : fs::directory_iterator(fs::path(kResources) / "Models"))
        EXPECT_TRUE(known.contains(e.path().filename().string())) << "not a kind: " << e.path();
}

TEST_F(ItemModels, EveryModelLoadsWithTwoToSixPartsAndFitsTheUnitBox) {
    for (const char* kind : kKinds) {
        for (const std::string& name : Templates(kind)) {
            const std::string path = std::string("Models/") + kind + "/" + name;
            SCOPED_TRACE(path);
            std::ifstream in(kResources + "/" + path + ".json");
            // With exceptions off, a malformed file parses to a discarded value instead of
            // throwing out of the test.
            const int parts = eng::MeshBuilder::PartCount(nlohmann::json::parse(in, nullptr, false));
            EXPECT_GE(parts, 2);
            EXPECT_LE(parts, 6);

            const std::shared_ptr<eng::Mesh> mesh = eng::Resources::Load<eng::Mesh>(path);
            ASSERT_TRUE(mesh) << eng::Resources::LastError();
            const eng::Vec3 size = mesh->bounds().size();
            EXPECT_NEAR(std::max({size.x, size.y, size.z}), 1.0f, 1e-3f);
            EXPECT_LT(glm::length(mesh->bounds().center), 1e-3f);
            // The longest side is 1, so the volume is the product of the other two: 1 x 0.5 x 0.4
            // gives 0.2 and passes, 1 x 0.4 x 0.4 gives 0.16 and fails.
            EXPECT_GT(size.x * size.y * size.z, kMinVolume);
            for (uint32_t i : mesh->indices) ASSERT_LT(i, mesh->vertices.size());
        }
    }
}

TEST_F(ItemModels, TemplatesOfOneKindAreNotCopiesOfEachOther) {
    for (const char* kind : kKinds) {
        // Two templates count as copies when they have the same number of triangles and the same
        // box to a hundredth on each side.
        std::set<std::pair<size_t, long>> seen;
        for (const std::string& name : Templates(kind)) {
            auto mesh = eng::Resources::Load<eng::Mesh>(std::string("Models/") + kind + "/" + name);
            ASSERT_TRUE(mesh);
            const eng::Vec3 s = mesh->bounds().size();
            // Packs the three rounded sides into one number: 1.00 x 0.52 x 0.40 becomes 100, 52
            // and 40, and so 1005240.
            const long shape = std::lround(s.x * 100) * 10000 + std::lround(s.y * 100) * 100 + std::lround(s.z * 100);
            EXPECT_TRUE(seen.insert({mesh->triangleCount(), shape}).second) << kind << "/" << name;
        }
    }
}

TEST(MeshResources, ABadModelFileFailsItsLoadWithOneErrorNamingTheFileAndPart) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("heap_mesh_resources_test_" + std::to_string(::getpid()));
    fs::create_directories(root / "Models" / "fruits");
    // Only the sphere lacks a field, so the error must name parts[0]. The temporary stream closes
    // at the end of this statement, which puts the whole file on disk before the load.
    std::ofstream(root / "Models" / "fruits" / "plum.json")
        << R"({"parts":[{"type":"sphere","color":"#AA33CC"},{"type":"cone","color":"#00FF00","radius":1,"height":1}]})";
    eng::Resources::ClearRoots();
    eng::Resources::AddRoot(root.string());
    eng::RegisterMeshLoader();
    {
        eng::Log::Capture log;
        EXPECT_FALSE(eng::Resources::Load<eng::Mesh>("Models/fruits/plum"));
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "plum.json: parts[0] (sphere): missing field \"radius\""))
            << (log.Lines().empty() ? "" : log.Lines()[0].text);
    }
    EXPECT_NE(eng::Resources::LastError().find("plum.json"), std::string::npos);
    eng::Resources::UnloadAll();
    eng::Resources::ClearRoots();
    fs::remove_all(root);
}

}  // namespace
