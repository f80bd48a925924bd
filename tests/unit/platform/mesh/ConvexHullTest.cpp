/*
 * Checks that hulls contain their input points, stay within a corner budget and cope with input
 * that has no volume. Point sets come from models built out of JSON text by MeshBuilder or from a
 * seeded random cloud. They go through ConvexHullShape, and WorstOutside then measures how far any
 * point sticks out of the resulting faces. The dense inputs share one parameterised test, while
 * the box and the degenerate inputs have exact expected counts.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/mesh/ConvexHull.h"
#include "platform/mesh/MeshBuilder.h"

namespace {

using eng::HullShape;
using eng::Vec3;

// Largest distance of any point outside any face of the hull.
float WorstOutside(const HullShape& hull, const std::vector<Vec3>& points) {
    // Starts far below any real distance, so a result near zero or negative means that no point
    // lies outside, and a hull without triangles leaves it at -1e9.
    float worst = -1e9f;
    for (size_t t = 0; t + 2 < hull.triangles.size(); t += 3) {
        const Vec3 a = hull.points[hull.triangles[t]], b = hull.points[hull.triangles[t + 1]],
                   c = hull.points[hull.triangles[t + 2]];
        // Points outwards only if the triangle is wound counter-clockwise seen from outside, so a
        // wrongly wound hull fails too. Unit length makes the dot product below a true distance.
        const Vec3 n = glm::normalize(glm::cross(b - a, c - a));
        for (Vec3 p : points) worst = std::max(worst, glm::dot(n, p - a));
    }
    return worst;
}

std::vector<Vec3> Positions(const eng::Mesh& mesh) {
    std::vector<Vec3> out;
    for (const eng::Vertex& v : mesh.vertices) out.push_back(v.position);
    return out;
}

// A function that returns a value cannot use ASSERT, so a model that fails to build is recorded as
// a failure and yields an empty list.
std::vector<Vec3> ModelPoints(const char* json) {
    std::string error;
    auto mesh = eng::MeshBuilder::FromText(json, "hull.json", error);
    EXPECT_TRUE(mesh) << error;
    return mesh ? Positions(*mesh) : std::vector<Vec3>{};
}

TEST(ConvexHull, KeepsExactlyTheCornersOfABox) {
    const auto points = ModelPoints(R"({"parts":[{"type":"box","color":"#FFFFFF","size":[1,2,3]}]})");
    const HullShape hull = eng::ConvexHullShape(points);
    EXPECT_EQ(hull.points.size(), 8u);
    // Six faces of two triangles, three indices each: 36.
    EXPECT_EQ(hull.triangles.size(), 12u * 3);
    EXPECT_LT(WorstOutside(hull, points), 1e-5f);
}

struct HullCase {
    const char* name;
    std::vector<Vec3> points;
    int budget;
};

class DenseInput : public testing::TestWithParam<HullCase> {};

TEST_P(DenseInput, IsSimplifiedWithinBudgetAndStillContainsEveryPoint) {
    const HullCase& c = GetParam();
    const HullShape hull = eng::ConvexHullShape(c.points, c.budget);
    // A solid needs at least four corners, so a budget of 2 is held to 4.
    EXPECT_LE(hull.points.size(), static_cast<size_t>(std::max(4, c.budget)));
    EXPECT_GE(hull.points.size(), 4u);
    EXPECT_LT(WorstOutside(hull, c.points), 1e-4f);
    if (c.budget < 32) return;  // a handful of corners must grow a lot to hold a round shape
    // Grown only a little: the hull stays close to the shape.
    float reach = 0.0f, inputReach = 0.0f;
    for (Vec3 p : hull.points) reach = std::max(reach, glm::length(p));
    for (Vec3 p : c.points) inputReach = std::max(inputReach, glm::length(p));
    // Reach is measured from the origin. For the sphere of radius 0.5 no hull corner may lie
    // further out than 0.575.
    EXPECT_LT(reach, inputReach * 1.15f);
}

std::vector<Vec3> RandomCloud() {
    // The fixed seed repeats the same cloud on each run, so a failure can be reproduced.
    std::mt19937 rng(7);
    std::normal_distribution<float> d(0.0f, 1.0f);
    std::vector<Vec3> pts;
    for (int i = 0; i < 3000; ++i) pts.emplace_back(d(rng), d(rng) * 0.5f, d(rng) * 0.3f);
    return pts;
}

// Built during static initialisation, so the models are parsed before any test runs.
const std::vector<HullCase> kHullCases = {
        HullCase{"Sphere", ModelPoints(R"({"parts":[{"type":"sphere","color":"#FFFFFF","radius":0.5,"segments":48,"rings":24}]})"), 64},
        HullCase{"Teapotish", ModelPoints(R"({"parts":[
            {"type":"sphere","color":"#FFFFFF","radius":0.4,"squash":0.8},
            {"type":"cylinder","color":"#FFFFFF","radius":0.05,"height":0.5,"rotation":[0,0,50],"position":[0.45,0.1,0]},
            {"type":"torus","color":"#FFFFFF","radius":0.15,"tube":0.04,"rotation":[90,0,0],"position":[-0.4,0,0]}]})"), 64},
        HullCase{"RandomCloud", RandomCloud(), 64},
        HullCase{"TinyBudget", RandomCloud(), 2}};

INSTANTIATE_TEST_SUITE_P(Hulls, DenseInput, testing::ValuesIn(kHullCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ConvexHull, FlatOrTinyInputsGiveTheirDistinctPoints) {
    // Six points with the first one repeated leave five. The middle point stays although it lies
    // inside the square, because a flat set gets no hull to drop it from.
    const std::vector<Vec3> square = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {0, 0, 0}, {0.5f, 0, 0.5f}};
    const HullShape flat = eng::ConvexHullShape(square);
    EXPECT_TRUE(flat.triangles.empty());
    EXPECT_EQ(flat.points.size(), 5u);
    EXPECT_TRUE(eng::ConvexHull(std::vector<Vec3>{}).empty());
    EXPECT_EQ(eng::ConvexHull(std::vector<Vec3>{{1, 2, 3}, {1, 2, 3}}).size(), 1u);
}

}  // namespace
