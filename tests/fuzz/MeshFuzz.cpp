// Item model files (lists of mesh parts): every accepted file builds, into a mesh whose triangles
// index its vertices and whose numbers are finite, and whose collider hull can be built.
#include "tests/fuzz/FuzzSupport.h"

#include "platform/mesh/ConvexHull.h"
#include "platform/mesh/MeshBuilder.h"

#include <cmath>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    // Templates check a model when they are read and build it later: a model the check passes
    // must build.
    std::optional<eng::MeshRecipe> recipe = eng::MeshBuilder::ReadText(fuzz::Text(data, size), "Fuzz/Model", error);
    if (!recipe) {
        FUZZ_CHECK(error.rfind("Fuzz/Model: ", 0) == 0, "the error does not name the file: " + error);
        return 0;
    }
    std::optional<eng::Mesh> mesh = eng::MeshBuilder::Build(*recipe, "Fuzz/Model", error);
    FUZZ_CHECK(mesh.has_value(), "a model that passed the check does not build: " + error);
    FUZZ_CHECK(mesh->indices.size() % 3 == 0, "indices are not whole triangles");
    for (uint32_t index : mesh->indices)
        FUZZ_CHECK(index < mesh->vertices.size(), "an index past the last vertex");
    for (const eng::Vertex& v : mesh->vertices)
        FUZZ_CHECK(std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::isfinite(v.position.z) &&
                       std::isfinite(v.normal.x) && std::isfinite(v.normal.y) && std::isfinite(v.normal.z),
                   "a vertex that is not finite");
    eng::HullShape hull = eng::ConvexHullShape(
        [&] {
            std::vector<eng::Vec3> points;
            for (const eng::Vertex& v : mesh->vertices) points.push_back(v.position);
            return points;
        }(),
        64);
    FUZZ_CHECK(hull.points.size() <= 64, "the hull is over its point budget");
    for (uint32_t index : hull.triangles) FUZZ_CHECK(index < hull.points.size(), "a hull face past its points");
    return 0;
}
