// Mesh costs met while a level is built: turning model files into meshes (once per template,
// then cached by Resources) and simplifying hulls for the convex colliders.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/mesh/ConvexHull.h"
#include "platform/mesh/MeshBuilder.h"

namespace {

// The repository root: the build's definition when there is one, else $HEAP_SOURCE_DIR, else ".".
std::filesystem::path SourceDir() {
#ifdef HEAP_SOURCE_DIR
    return HEAP_SOURCE_DIR;
#else
    const char* env = std::getenv("HEAP_SOURCE_DIR");
    return env ? env : ".";
#endif
}

// Walks resources/Models with its subfolders and collects the path of each .json file, in whatever
// order the file system gives. A missing folder gives an empty list, so both benchmarks then
// report models = 0.
std::vector<std::string> ModelFiles() {
    std::vector<std::string> files;
    const std::filesystem::path root = SourceDir() / "resources" / "Models";
    if (!std::filesystem::is_directory(root)) return files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        if (e.path().extension() == ".json") files.push_back(e.path().string());
    return files;
}

// The file list is made before timing starts, but each iteration reads and builds the files anew,
// straight through FromFile and so without the Resources cache.
void BM_MeshBuildEveryItemModel(benchmark::State& state) {
    const std::vector<std::string> files = ModelFiles();
    size_t triangles = 0;
    for (auto _ : state) {
        // Reset per pass, so the counter shows the total of one pass and not a sum over the
        // iterations.
        triangles = 0;
        for (const std::string& f : files) {
            std::string error;
            auto mesh = eng::MeshBuilder::FromFile(f, error);
            // A file that fails to build adds no triangles but still counts in "models", which is
            // the number of files.
            if (mesh) triangles += mesh->triangleCount();
        }
        benchmark::DoNotOptimize(triangles);
    }
    state.counters["models"] = static_cast<double>(files.size());
    state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_MeshBuildEveryItemModel)->Unit(benchmark::kMillisecond);

void BM_MeshConvexHullOfEveryItemModel(benchmark::State& state) {
    std::vector<eng::Mesh> meshes;
    for (const std::string& f : ModelFiles()) {
        std::string error;
        // Building happens before the timed loop, so only the hulls are measured. Failed files are
        // dropped here, so "models" counts the meshes that were built.
        if (auto mesh = eng::MeshBuilder::FromFile(f, error)) meshes.push_back(std::move(*mesh));
    }
    const int budget = static_cast<int>(state.range(0));
    for (auto _ : state)
        for (const eng::Mesh& m : meshes) benchmark::DoNotOptimize(eng::ConvexHull(m, budget));
    state.counters["models"] = static_cast<double>(meshes.size());
}
BENCHMARK(BM_MeshConvexHullOfEveryItemModel)->Arg(64)->Arg(32)->Unit(benchmark::kMillisecond);

}  // namespace
