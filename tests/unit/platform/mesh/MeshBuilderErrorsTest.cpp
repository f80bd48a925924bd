/*
 * Feeds MeshBuilder part lists that it must refuse and checks that the message tells a model
 * author where to look. A table of faulty JSON texts runs through one parameterised test, which
 * expects no mesh and an error with the file name, the part label and the problem. Two single
 * tests cover input that is refused for its cost and a file that does not exist. Errors come back
 * through the string passed by reference, not as exceptions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "platform/mesh/MeshBuilder.h"

namespace {

using eng::MeshBuilder;

// The part label and the problem are separate so that the test can look for them independently,
// and the words between them may change without breaking a case.
struct BadCase {
    const char* name;
    const char* json;
    const char* where;    // part label expected in the message
    const char* problem;  // text expected in the message
};

class BadPartList : public testing::TestWithParam<BadCase> {};

TEST_P(BadPartList, IsRefusedWithTheFileThePartAndTheProblem) {
    const BadCase& c = GetParam();
    std::string error;
    // The name only labels the text for messages, so no such file has to exist.
    const auto mesh = MeshBuilder::FromText(c.json, "Models/fruits/apple.json", error);
    EXPECT_FALSE(mesh);
    // rfind with position 0 can match only at the very start, so the message has to begin with the
    // file name and not just mention it.
    EXPECT_EQ(error.rfind("Models/fruits/apple.json: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.where), std::string::npos) << error;
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
}

// Where a limit depends on two values the case sits beyond it: the capsule's height 1 is less than
// twice its radius 1, the torus tube 0.3 exceeds its radius 0.2, and the bevel 0.4 is wider than
// the whole 0.3 square. The crossing outline runs from (0,0) to (1,1) and from (1,0) to (0,1),
// which meet at (0.5,0.5). The radius 1e999 is beyond the range of a double, so parsing already
// fails and the message names no part.
const BadCase kBadCases[] = {
        BadCase{"UnknownType", R"({"parts":[{"type":"sphere","color":"#FFFFFF","radius":1},{"type":"blob","color":"#FFFFFF"}]})",
                "parts[1] (blob)", "unknown part type \"blob\""},
        BadCase{"MissingType", R"({"parts":[{"color":"#FFFFFF"}]})", "parts[0]", "missing field \"type\""},
        BadCase{"MissingColour", R"({"parts":[{"type":"box","size":[1,1,1]}]})", "parts[0] (box)", "missing field \"color\""},
        BadCase{"MissingDimension", R"({"parts":[{"type":"sphere","color":"#FFFFFF"}]})", "parts[0] (sphere)",
                "missing field \"radius\""},
        BadCase{"ShortHexColour", R"({"parts":[{"type":"sphere","color":"#FFF","radius":1}]})", "parts[0]", "bad colour \"#FFF\""},
        BadCase{"NonHexColour", R"({"parts":[{"type":"sphere","color":"#GG0000","radius":1}]})", "parts[0]", "bad colour"},
        BadCase{"NamedColour", R"({"parts":[{"type":"sphere","color":"red","radius":1}]})", "parts[0]", "bad colour \"red\""},
        BadCase{"MisspeltField", R"({"parts":[{"type":"sphere","color":"#FFFFFF","radius":1,"sqash":0.5}]})", "parts[0]",
                "unknown field \"sqash\""},
        BadCase{"WrongShape", R"({"parts":[{"type":"box","color":"#FFFFFF","size":[1,1]}]})", "parts[0]",
                "\"size\" must be an array of 3 numbers"},
        BadCase{"NegativeRadius", R"({"parts":[{"type":"sphere","color":"#FFFFFF","radius":-1}]})", "parts[0]",
                "\"radius\" must be greater than 0"},
        BadCase{"ZeroScale", R"({"parts":[{"type":"sphere","color":"#FFFFFF","radius":1,"scale":[1,0,1]}]})", "parts[0]",
                "\"scale\" must not be 0"},
        BadCase{"TooFewSegments", R"({"parts":[{"type":"cone","color":"#FFFFFF","radius":1,"height":1,"segments":2}]})",
                "parts[0]", "\"segments\" must be a whole number"},
        BadCase{"ShortCapsule", R"({"parts":[{"type":"capsule","color":"#FFFFFF","radius":1,"height":1}]})", "parts[0]",
                "at least twice"},
        BadCase{"FatTorus", R"({"parts":[{"type":"torus","color":"#FFFFFF","radius":0.2,"tube":0.3}]})", "parts[0]",
                "\"tube\" must be smaller"},
        BadCase{"NegativeProfileRadius", R"({"parts":[{"type":"lathe","color":"#FFFFFF","profile":[[0,0],[-1,0.5],[0,1]]}]})",
                "parts[0] (lathe)", "negative radius"},
        BadCase{"CrossingOutline",
                R"({"parts":[{"type":"extrude","color":"#FFFFFF","depth":0.1,"outline":[[0,0],[1,1],[1,0],[0,1]]}]})",
                "parts[0] (extrude)", "outline crosses itself"},
        BadCase{"FlatOutline", R"({"parts":[{"type":"extrude","color":"#FFFFFF","depth":0.1,"outline":[[0,0],[1,0],[2,0]]}]})",
                "parts[0]", "encloses no area"},
        BadCase{"BevelWiderThanTheShape",
                R"({"parts":[{"type":"extrude","color":"#FFFFFF","depth":1,"bevel":0.4,"outline":[[0,0],[0.3,0],[0.3,0.3],[0,0.3]]}]})",
                "parts[0]", "bevel too wide"},
        BadCase{"PartIsNotAnObject", R"({"parts":[{"type":"sphere","color":"#FFFFFF","radius":1}, 3]})", "parts[1]",
                "must be an object"},
        BadCase{"NoParts", R"({"parts":[]})", "", "missing field \"parts\""},
        BadCase{"UnknownTopLevelField", R"({"parts":[{"type":"sphere","color":"#FFFFFF","radius":1}],"fitt":1})", "",
                "unknown field \"fitt\""},
        BadCase{"BrokenJson", "{\"parts\": [\n  {\"type\": \"box\",,}\n]}", "", "line 2, column"},
        BadCase{"NumberPastADouble", R"({"parts":[{"type":"sphere","color":"#FFFFFF","radius":1e999}]})", "",
                "invalid JSON: number overflow"}};

// GoogleTest appends these names to the test name, so they must be unique and hold only letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Errors, BadPartList, testing::ValuesIn(kBadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MeshBuilder, RefusesCurvesFinerThanItWillTriangulate) {
    // Ear clipping is quadratic or worse: a file must not be able to stall a level build.
    std::string outline;
    // A hundred points 0.0628 radians apart end at 6.217, just short of the full turn of 6.283.
    // The outline is thus a plain circle that does not overlap itself, and the number of points is
    // the only reason left to refuse it.
    for (int i = 0; i < 100; ++i)
        outline += (i ? "," : "") + std::string("[") + std::to_string(std::cos(i * 0.0628f)) + "," +
                   std::to_string(std::sin(i * 0.0628f)) + "]";
    // 100 outline points times 32 curve segments makes 3200, while either number alone looks
    // modest.
    const std::string json = R"({"parts":[{"type":"extrude","color":"#FFFFFF","depth":0.1,"curve":true,)"
                             R"("curveSegments":32,"outline":[)" + outline + "]}]}";
    std::string error;
    EXPECT_FALSE(MeshBuilder::FromText(json, "coin.json", error));
    EXPECT_NE(error.find("coin.json: parts[0] (extrude): too many curve points"), std::string::npos) << error;
}

TEST(MeshBuilder, MissingFileIsAnErrorNamingThePath) {
    std::string error;
    // FromFile reports a missing file in the same way as bad content, with a null result and a
    // filled error string, so callers need only one check.
    EXPECT_FALSE(MeshBuilder::FromFile("/nonexistent/Models/car/bus.json", error));
    EXPECT_NE(error.find("/nonexistent/Models/car/bus.json"), std::string::npos) << error;
}

}  // namespace
