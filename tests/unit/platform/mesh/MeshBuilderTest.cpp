/*
 * Checks the geometry MeshBuilder produces from valid part lists: closed surfaces, volume,
 * normals, placement, fitting and colours. Build turns JSON into a mesh and Part wraps the fields
 * of a single part, so most tests state only what matters to them. The primitives run through one
 * parameterised test that compares them with volumes worked out by formula, using the measuring
 * functions in mesh_test. The remaining tests each pin down one rule, and the last ones cover
 * version numbers and the empty mesh.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/mesh/MeshBuilder.h"
#include "tests/unit/platform/mesh/MeshTestUtil.h"

namespace {

using eng::MeshBuilder;
using eng::Vec3;

// A build error is recorded with its message and an empty mesh returned, so callers never
// dereference null. Tests whose loops would pass on an empty mesh still fail through this check.
eng::Mesh Build(const std::string& json) {
    std::string error;
    auto mesh = MeshBuilder::FromText(json, "test.json", error);
    EXPECT_TRUE(mesh) << error;
    return mesh ? std::move(*mesh) : eng::Mesh{};
}

// The fields are spliced in after the colour, so they must be non-empty, separated by commas and
// without outer braces.
std::string Part(const std::string& fields) {
    return R"({"parts":[{"color":"#3CC45A",)" + fields + "}]}";
}

struct PrimitiveCase {
    const char* name;
    std::string part;
    Vec3 size;     // expected bounds size
    float volume;  // expected enclosed volume
};

class EveryPrimitive : public testing::TestWithParam<PrimitiveCase> {};

TEST_P(EveryPrimitive, IsClosedPointsOutwardsAndFillsItsBounds) {
    const PrimitiveCase& c = GetParam();
    const eng::Mesh mesh = Build(Part(c.part));
    ASSERT_FALSE(mesh.empty());
    EXPECT_EQ(mesh_test::ClosedSurfaceFault(mesh), "");
    // Flat facets inside a round shape enclose a little less than the formula: a 64-sided cylinder
    // holds about 99.8 percent. The tolerance is 6 percent of the expected volume, and as the
    // volume is signed, a mesh turned inside out fails as well.
    EXPECT_NEAR(mesh_test::SignedVolume(mesh), c.volume, c.volume * 0.06f);
    // Smoothed normals may lean away from their face, so they only have to stay clearly on its
    // outer side.
    EXPECT_GT(mesh_test::WorstNormalAgreement(mesh), 0.2f);
    const Vec3 size = mesh.bounds().size();
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(size[a], c.size[a], 0.01f) << "axis " << a;
    for (const eng::Vertex& v : mesh.vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
}

constexpr float kPi = 3.14159265f;
// The sum over neighbouring points is -0.5796 because the outline runs clockwise; half its
// absolute value gives an area of 0.2898. The index modulo 10 closes the loop from the last point
// to the first.
const float kStarArea = [] {  // shoelace of the star outline below
    const float p[10][2] = {{0, .5f}, {.12f, .16f}, {.48f, .15f}, {.19f, -.06f}, {.29f, -.4f},
                            {0, -.19f}, {-.29f, -.4f}, {-.19f, -.06f}, {-.48f, .15f}, {-.12f, .16f}};
    float a = 0;
    for (int i = 0; i < 10; ++i) a += p[i][0] * p[(i + 1) % 10][1] - p[(i + 1) % 10][0] * p[i][1];
    return std::fabs(a) / 2;
}();
// Must list the same points as kStarArea, or the expected volumes of the star cases no longer fit.
const char* const kStar =
    R"("outline":[[0,0.5],[0.12,0.16],[0.48,0.15],[0.19,-0.06],[0.29,-0.4],[0,-0.19],[-0.29,-0.4],[-0.19,-0.06],[-0.48,0.15],[-0.12,0.16]])";

// Composite volumes are sums of simple ones. The capsule is a cylinder of height 1 - 2 x 0.25 =
// 0.5 plus one full sphere, and the cup is the outer cylinder less a cavity of radius 0.4 and
// height 0.9. The rounded box loses (4 - pi) r² along the straight edge lengths 0.8, 0.4 and 0.2,
// and at its eight corners the difference between a cube of side 2r and a sphere, which leaves
// about 0.224. The bevelled star's factor 0.97 is an allowance for the bevel, not an exact value.
const std::vector<PrimitiveCase> kPrimitives = {
        PrimitiveCase{"Box", R"("type":"box","size":[1,0.5,0.25])", {1, 0.5f, 0.25f}, 0.125f},
        PrimitiveCase{"RoundedBox", R"("type":"roundedBox","size":[1,0.6,0.4],"radius":0.1)", {1, 0.6f, 0.4f},
                      // box less the corner material lost to rounding
                      0.24f - (4 - kPi) * 0.01f * (0.8f + 0.4f + 0.2f) - (8 - 4 * kPi / 3) * 0.001f},
        PrimitiveCase{"Sphere", R"("type":"sphere","radius":0.5,"segments":48,"rings":24)", {1, 1, 1}, 4 * kPi / 3 * 0.125f},
        PrimitiveCase{"SquashedSphere", R"("type":"sphere","radius":0.5,"squash":0.5,"segments":48,"rings":24)", {1, 0.5f, 1},
                      4 * kPi / 3 * 0.125f * 0.5f},
        PrimitiveCase{"Capsule", R"("type":"capsule","radius":0.25,"height":1,"segments":48,"rings":24)", {0.5f, 1, 0.5f},
                      kPi * 0.0625f * 0.5f + 4 * kPi / 3 * 0.015625f},
        PrimitiveCase{"Cylinder", R"("type":"cylinder","radius":0.5,"height":1,"segments":64)", {1, 1, 1}, kPi * 0.25f},
        PrimitiveCase{"Frustum", R"("type":"cylinder","radiusTop":0.25,"radiusBottom":0.5,"height":1,"segments":64)",
                      {1, 1, 1}, kPi / 3 * (0.25f + 0.125f + 0.0625f)},
        PrimitiveCase{"Cone", R"("type":"cone","radius":0.5,"height":1,"segments":64)", {1, 1, 1}, kPi * 0.25f / 3},
        PrimitiveCase{"Torus", R"("type":"torus","radius":0.4,"tube":0.1,"segments":64,"rings":24)", {1, 0.2f, 1},
                      2 * kPi * kPi * 0.4f * 0.01f},
        PrimitiveCase{"HalfTorus", R"("type":"torus","radius":0.4,"tube":0.1,"arc":180,"segments":64,"rings":24)",
                      {0.5f, 0.2f, 1}, kPi * kPi * 0.4f * 0.01f},
        PrimitiveCase{"LatheCup", R"("type":"lathe","segments":64,"profile":[[0,0],[0.5,0],[0.5,1],[0.4,1],[0.4,0.1],[0,0.1]])",
                      {1, 1, 1}, kPi * (0.25f - 0.16f * 0.9f)},
        PrimitiveCase{"ExtrudedStar", std::string(R"("type":"extrude","depth":0.2,)") + kStar, {0.96f, 0.9f, 0.2f},
                      kStarArea * 0.2f},
        PrimitiveCase{"BevelledStar", std::string(R"("type":"extrude","depth":0.2,"bevel":0.03,)") + kStar,
                      {0.96f, 0.9f, 0.2f}, kStarArea * 0.2f * 0.97f},
        PrimitiveCase{"CurvedHeart",
                      R"("type":"extrude","depth":0.3,"bevel":0.05,"curve":true,"outline":[[0,-0.45],[0.3,-0.15],[0.42,0.15],[0.25,0.35],[0,0.2],[-0.25,0.35],[-0.42,0.15],[-0.3,-0.15]])",
                      {0.84f, 0.8f, 0.3f}, 0.13f}};

INSTANTIATE_TEST_SUITE_P(Primitives, EveryPrimitive, testing::ValuesIn(kPrimitives),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MeshBuilder, FlatPartsGiveEachFaceItsOwnNormalAndSmoothPartsShareThem) {
    const eng::Mesh flat = Build(Part(R"("type":"sphere","radius":0.5,"smooth":false,"segments":12,"rings":6)"));
    const eng::Mesh smooth = Build(Part(R"("type":"sphere","radius":0.5,"segments":12,"rings":6)"));
    // A cosine this close to 1 means that the corners carry the normal of their own face; an
    // averaged normal would lean further.
    EXPECT_GT(mesh_test::WorstNormalAgreement(flat), 0.9999f);
    EXPECT_GT(flat.vertices.size(), 2 * smooth.vertices.size()) << "faces of a flat part share no corner";
    // A smooth sphere's normals point away from its centre.
    for (const eng::Vertex& v : smooth.vertices) EXPECT_GT(glm::dot(v.normal, glm::normalize(v.position)), 0.99f);
}

TEST(MeshBuilder, HardEdgesStaySharpOnSmoothParts) {
    // The caps of a cylinder meet its side at 90 degrees: beyond the crease, so not averaged.
    const eng::Mesh mesh = Build(Part(R"("type":"cylinder","radius":0.5,"height":1)"));
    for (const eng::Vertex& v : mesh.vertices) {
        // Cap normals have y of 1 or -1 and side normals have y of 0. An even blend of the two at
        // the rim would give about 0.71 and match neither.
        const bool onCap = std::fabs(std::fabs(v.normal.y) - 1.0f) < 1e-4f;
        const bool onSide = std::fabs(v.normal.y) < 1e-4f;
        EXPECT_TRUE(onCap || onSide) << "a normal bent across the rim: " << v.normal.y;
    }
}

TEST(MeshBuilder, PlacesPartsByScaleThenRotationThenPosition) {
    // The unit box becomes 2 long on X, and the quarter turn about Y then lays that length along
    // Z. Were the rotation applied first, the scale would stretch X instead and the two sizes
    // would be swapped.
    const eng::Mesh mesh = Build(Part(R"("type":"box","size":[1,1,1],"scale":[2,1,1],"rotation":[0,90,0],"position":[0,3,0])"));
    const eng::Bounds b = mesh.bounds();
    EXPECT_NEAR(b.center.y, 3.0f, 1e-5f);
    EXPECT_NEAR(b.size().x, 1.0f, 1e-5f);  // the long X axis turned onto Z
    EXPECT_NEAR(b.size().z, 2.0f, 1e-5f);
}

TEST(MeshBuilder, PartRotationMatchesTransformEulerOrder) {
    // Models are authored in the same Euler convention as scene transforms.
    const eng::Mesh mesh = Build(Part(R"("type":"box","size":[1,1,1],"rotation":[30,40,50])"));
    // Three different angles, none of them a quarter turn, so another order of the axes would put
    // the corners elsewhere.
    const eng::Quat q = eng::Rotation::Euler(30, 40, 50);
    for (const eng::Vertex& v : mesh.vertices) {
        bool matchesACorner = false;
        for (int c = 0; c < 8; ++c) {
            // The three bits of c pick the signs of x, y and z: c = 5 gives (0.5, -0.5, 0.5).
            const Vec3 corner((c & 1) ? 0.5f : -0.5f, (c & 2) ? 0.5f : -0.5f, (c & 4) ? 0.5f : -0.5f);
            matchesACorner = matchesACorner || glm::length(q * corner - v.position) < 1e-4f;
        }
        EXPECT_TRUE(matchesACorner) << v.position.x << " " << v.position.y << " " << v.position.z;
    }
}

TEST(MeshBuilder, MirroringScaleKeepsFacesOutward) {
    // A negative scale on one axis reverses the winding of the triangles. Unless the builder turns
    // them back, the signed volume comes out negative.
    const eng::Mesh mesh = Build(Part(R"("type":"cone","radius":0.5,"height":1,"scale":[-1,1,1])"));
    EXPECT_GT(mesh_test::SignedVolume(mesh), 0.0f);
    EXPECT_GT(mesh_test::WorstNormalAgreement(mesh), 0.2f);
}

TEST(MeshBuilder, FitScalesTheLargestExtentAndCentresTheBounds) {
    // The box covers X from 8 to 12 and the sphere from 11 to 13, so together they span 5, the
    // largest extent. Fitting scales by 1/5 and moves the joint centre from X 10.5 to the origin,
    // treating both parts as one body.
    const eng::Mesh mesh = Build(R"({"fit":1.0,"parts":[
        {"type":"box","color":"#FFFFFF","size":[4,2,1],"position":[10,0,0]},
        {"type":"sphere","color":"#FF0000","radius":1,"position":[12,0,0]}]})");
    const eng::Bounds b = mesh.bounds();
    EXPECT_NEAR(std::max({b.size().x, b.size().y, b.size().z}), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::length(b.center), 0.0f, 1e-5f);
    EXPECT_NEAR(b.size().x, 1.0f, 1e-5f);
}

TEST(MeshBuilder, EachPartKeepsItsColourAndEveryChangeBumpsTheVersion) {
    const eng::Mesh mesh = Build(R"({"parts":[
        {"type":"box","color":"#FF0000","size":[1,1,1]},
        {"type":"box","color":"#0000ff","size":[1,1,1],"position":[2,0,0]}]})");
    for (const eng::Vertex& v : mesh.vertices) {
        // The red box ends at X 0.5 and the blue one starts at 1.5, so the position tells which
        // part a vertex came from. The blue colour is in lower case to show that both spellings of
        // hex digits are accepted.
        const eng::Vec4 expected = v.position.x > 1.0f ? eng::Vec4(0, 0, 1, 1) : eng::Vec4(1, 0, 0, 1);
        EXPECT_EQ(v.color, expected);
    }
    eng::Mesh copy = mesh;
    EXPECT_NE(copy.version(), mesh.version()) << "a copy is a mesh of its own to the renderer";
    const uint64_t before = copy.version();
    copy.Append(mesh);
    EXPECT_GT(copy.version(), before);
    EXPECT_EQ(copy.triangleCount(), 2 * mesh.triangleCount());
    // Growing the copy must not bring its version back to that of the mesh it was copied from.
    EXPECT_NE(copy.version(), mesh.version());
}

TEST(Mesh, EmptyMeshHasZeroBounds) {
    eng::Mesh mesh;
    // With no vertices to measure, the bounds have to come out as zero and not as the starting
    // extremes of a minimum and maximum search.
    mesh.MarkChanged();
    EXPECT_EQ(mesh.bounds().size(), Vec3(0.0f));
    EXPECT_TRUE(mesh.empty());
}

}  // namespace
