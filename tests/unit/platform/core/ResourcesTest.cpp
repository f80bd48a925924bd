// Loading by resource path: roots, caching, templates, records, loaders, and the errors at the door.
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Templates give this as its number, so the order of the enumerators counts: "shape": 1 in
// kItemTemplate must come back as Car.
enum class Shape { Ball, Car };

class Marker : public Component {
public:
    static void Reflect(Reflector& r) { r.Field("label", &Marker::label); }
    std::string label;
};

// Carries the kinds of value the template tests feed in: a number, an enum, a colour, a list of
// vectors, an asset named by path, and references to a component and to an object.
class Piece : public Component {
public:
    // The strings are the keys a template may use for this component. A key that is not listed is
    // refused, as the "Colour" case below shows. Plain values go through Field and links to
    // objects or components through Ref.
    static void Reflect(Reflector& r) {
        r.Field("InitScale", &Piece::InitScale);
        r.Field("shape", &Piece::shape);
        r.Field("tint", &Piece::tint);
        r.Field("offsets", &Piece::offsets);
        r.Field("spawn", &Piece::spawn);
        r.Ref("Highlightable", &Piece::Highlightable);
        r.Ref("Self", &Piece::Self);
    }
    float InitScale = 0.8f;
    Shape shape = Shape::Ball;
    Color tint;
    std::vector<Vec3> offsets;
    // Written in JSON as a resource path. The asset is resolved while the template loads, so a
    // missing target makes the whole load fail.
    AssetRef<SceneObject> spawn;
    // Written in JSON as a path through the children, such as "Body/Outline". The object at that
    // path must also hold a Marker, or the template is refused with "has no component".
    Ref<Marker> Highlightable;
    Ref<SceneObject> Self;
};

HEAP_COMPONENT(Marker);
HEAP_COMPONENT(Piece);

struct LevelRow {
    int level = 0;
    std::vector<std::string> kinds;
};
// The JSON library finds this function by argument-dependent lookup, so it has to stay in the same
// namespace as LevelRow. Both at and get_to throw on a missing key or a wrong type, and LoadConfig
// is expected to turn that into a null result with an error text.
void from_json(const Json& j, LevelRow& r) {
    j.at("level").get_to(r.level);
    j.at("kinds").get_to(r.kinds);
}

// A type of the test's own, loadable only after the test registers a loader for it.
struct Blob {
    std::string bytes;
};

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together keep test processes that run at the same time
        // out of each other's files.
        dir = fs::temp_directory_path() / ("heap_core_res_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears leftovers of a run that ended before TearDown, so that no stale file can be found
        // by a load.
        fs::remove_all(dir);
        fs::create_directories(dir / "a");
        fs::create_directories(dir / "b");
        // Roots and cache are static and outlive a test, so each test starts by emptying both.
        Resources::ClearRoots();
        Resources::UnloadAll();
        // The order of these calls is the search order: a file under a hides one with the same
        // path under b.
        Resources::AddRoot((dir / "a").string());
        Resources::AddRoot((dir / "b").string());
    }
    void TearDown() override {
        Resources::UnloadAll();
        Resources::ClearRoots();
        fs::remove_all(dir);
    }
    // The path starts with the root's folder, as in "a/Rows.json". An existing file is
    // overwritten, which the loop over bad templates relies on. The stream is a temporary, so the
    // text is flushed and the file closed before the function returns and a load can follow.
    void Write(const std::string& rel, const std::string& text) {
        fs::path p = dir / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    fs::path dir;
};

// The reference crosses two levels, from the root through Body to Outline, and Outline is
// inactive, so resolving it must not depend on the active state. The colour has four hex pairs,
// the last being alpha: 80 is 128, which gives 128/255.
const char* kItemTemplate = R"({
  "name": "ballA", "layer": 8, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
  "components": [{"type": "Piece", "InitScale": 1.5, "shape": 1, "tint": "#FF000080",
                  "offsets": [[0, 1, 0]], "Highlightable": "Body/Outline", "Self": ""}],
  "children": [{"name": "Body", "children": [{"name": "Outline", "active": false,
                                               "components": [{"type": "Marker", "label": "hi"}]}]}]
})";

}  // namespace

TEST_F(ResourcesTest, TextAssetsAreCachedAndTheFirstRootHoldingThePathWins) {
    Write("a/Language.json", "first");
    Write("b/Language.json", "second");
    Write("b/Only.txt", "only in b");
    // Resource paths leave out the extension: "Language" finds Language.json, and "Only" finds
    // Only.txt in the second root.
    auto lang = Resources::Load<TextAsset>("Language");
    ASSERT_TRUE(lang);
    EXPECT_EQ(lang->text, "first");
    // Compares pointers, so equal text read from disk a second time would not pass.
    EXPECT_EQ(Resources::Load<TextAsset>("Language"), lang);
    EXPECT_EQ(Resources::Load<TextAsset>("Only")->text, "only in b");
}

TEST_F(ResourcesTest, TemplateLoadsIntoAnInactivePrototypeAndInstancesAreLive) {
    Write("a/Items/ballA.json", kItemTemplate);
    // Exists before the load so that the checks below can show that the prototype does not land in
    // the active world.
    World world;
    SceneObject* proto = Resources::Load<SceneObject>("Items/ballA");
    ASSERT_NE(proto, nullptr) << Resources::LastError();
    EXPECT_EQ(Resources::Load<SceneObject>("Items/ballA"), proto);
    EXPECT_FALSE(proto->activeInHierarchy());
    EXPECT_EQ(proto->world(), nullptr);
    EXPECT_EQ(world.roots().size(), 0u);

    SceneObject* item = Instantiate(*proto);
    auto* piece = item->GetComponent<Piece>();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(item->layer(), 8);
    EXPECT_EQ(item->transform().localPosition(), Vec3(1, 2, 3));
    // The angle is read back from a rotation, so it gets a tolerance instead of an exact
    // comparison.
    EXPECT_NEAR(item->transform().localEulerAngles().y, 90, 1e-3);
    EXPECT_FLOAT_EQ(piece->InitScale, 1.5f);
    EXPECT_EQ(piece->shape, Shape::Car);
    EXPECT_EQ(piece->tint, (Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(piece->offsets, std::vector<Vec3>{Vec3(0, 1, 0)});
    SceneObject* outline = item->transform().Find("Body/Outline")->gameObject();
    // The expected Marker is looked up under the instance, so a reference copied unchanged from
    // the prototype would fail here.
    EXPECT_EQ(piece->Highlightable.Get(), outline->GetComponent<Marker>()) << "refs point into the instance";
    EXPECT_EQ(piece->Self.Get(), item);
    EXPECT_FALSE(outline->activeSelf());
}

TEST_F(ResourcesTest, RefsToAPrototypeReadNullOnceTheCacheIsUnloaded) {
    Write("a/Items/ballA.json", kItemTemplate);
    SceneObject* proto = Resources::Load<SceneObject>("Items/ballA");
    ASSERT_NE(proto, nullptr);
    // Taken while the prototype is alive. UnloadAll then destroys it, and both kinds of reference
    // must notice instead of keeping a dangling pointer.
    Ref<SceneObject> objRef = proto;
    Ref<Piece> pieceRef = proto->GetComponent<Piece>();
    Resources::UnloadAll();
    EXPECT_FALSE(objRef);
    EXPECT_FALSE(pieceRef);
}

TEST_F(ResourcesTest, TemplateWrittenAsJsonReadsBackTheSame) {
    Write("a/Items/ballA.json", kItemTemplate);
    SceneObject* proto = Resources::Load<SceneObject>("Items/ballA");
    ASSERT_NE(proto, nullptr);
    Json written = Template::ToJson(*proto);
    // A reference is written back as the path it was read from, not as an object.
    EXPECT_EQ(written["components"][0]["Highlightable"], "Body/Outline");
    std::string error;
    auto again = Template::FromJson(written, "roundtrip", error);
    ASSERT_TRUE(again) << error;
    // Compares JSON with JSON. A value that ToJson left out would be absent on both sides, so this
    // shows only that nothing written is lost on reading.
    EXPECT_EQ(Template::ToJson(*again), written);
}

TEST_F(ResourcesTest, BadTemplatesAreRefusedWithTheFileAndWhatIsWrong) {
    // One broken file: its content, the pieces of text the error must contain, and how many error
    // lines the load may log. Only the missing spawn asset expects two lines.
    struct Case {
        const char* json;
        std::vector<const char*> mentions;
        int errorLines = 1;
    };
    const Case cases[] = {
        {"{\n  \"name\": \"x\",\n  \"components\": [ {\"type\": \"Piece\",, } ]\n}", {"Broken.json:3:36:"}},
        {R"({"components": [{"type": "Nope"}]})", {"unknown component type \"Nope\""}},
        {R"({"components": [{"type": "Piece", "InitScale": "big"}]})", {"Piece", "InitScale", "number"}},
        {R"({"components": [{"type": "Piece", "Colour": 1}]})", {"no field \"Colour\""}},
        {R"({"components": [{"type": "Piece", "Highlightable": "Body/Missing"}]})", {"Body/Missing"}},
        {R"({"children": [{"name": "Body"}], "components": [{"type": "Piece", "Highlightable": "Body"}]})",
         {"has no component"}},
        {R"({"components": [{"type": "Piece", "tint": "#12"}]})", {"tint", "#12"}},
        {R"({"components": [{"type": "Piece", "spawn": "Items/Missing"}]})", {"spawn", "Items/Missing"}, 2},
        {R"({"position": [1, 2], "name": "p"})", {"position"}},
        {R"({"layer": 40})", {"layer", "0..31"}},
        {R"({"layer": 1e30})", {"layer", "whole number"}},
        {R"({"layer": 2.5})", {"layer", "whole number"}},
        {R"({"components": [{"type": "Piece", "shape": 3e9}]})", {"shape", "whole number"}},
        {"{\n  \"position\": [1e999, 0, 0]}", {"Broken.json:2:", "number overflow"}},
        {R"({"colour": 1})", {"unknown key \"colour\""}},
        {R"({"children": [{"name": "c", "children": [3]}]})", {"object \"c\"", "number"}},
        {R"([1, 2])", {"must be a JSON object"}},
    };
    std::string deep = "{}";
    // Each pass wraps the text in one more parent, so after 65 passes the innermost object lies 65
    // levels below the root, past the limit of 64.
    for (int i = 0; i < 65; ++i) deep = R"({"children": [)" + deep + "]}";
    // Keeps a pointer into deep, so deep must stay alive and unchanged until the loop is done.
    const Case tooDeep{deep.c_str(), {"nest deeper than 64 levels"}};
    std::vector<Case> all(std::begin(cases), std::end(cases));
    all.push_back(tooDeep);
    for (const Case& c : all) {
        Write("a/Broken.json", c.json);
        // Every case reuses the same file name, so the cache is emptied before each load.
        Resources::UnloadAll();
        // Made anew in each pass, so that the count covers this load alone.
        Log::Capture capture;
        EXPECT_EQ(Resources::Load<SceneObject>("Broken"), nullptr) << c.json;
        const std::string& error = Resources::LastError();
        EXPECT_NE(error.find("Broken.json"), std::string::npos) << error;
        for (const char* m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << "'" << m << "' not in: " << error;
        EXPECT_EQ(capture.Count(LogLevel::Error), c.errorLines) << error;
    }
}

TEST_F(ResourcesTest, MalformedJsonErrorNamesThePathLineAndColumn) {
    Write("b/Config/Rows.json", "{\n  \"level\": 1,\n  \"kinds\": [\"a\" \"b\"]\n}");
    Log::Capture capture;
    EXPECT_EQ(Resources::LoadConfig<LevelRow>("Config/Rows"), nullptr);
    const std::string expected = (dir / "b/Config/Rows.json").string() + ":3:";
    EXPECT_NE(Resources::LastError().find(expected), std::string::npos) << Resources::LastError();
    EXPECT_TRUE(capture.Contains(LogLevel::Error, expected));

    int line = 0, column = 0;
    LineAndColumn("ab\ncd\nef", 7, line, column);
    EXPECT_EQ(line, 3);
    EXPECT_EQ(column, 2);
}

TEST_F(ResourcesTest, MissingFileErrorNamesThePathAndTheRoots) {
    Log::Capture capture;
    EXPECT_EQ(Resources::Load<TextAsset>("Nowhere/File"), nullptr);
    // With no file found, the message quotes the path as it was asked for, and it must also name
    // the roots that were searched.
    EXPECT_NE(Resources::LastError().find("\"Nowhere/File\" not found"), std::string::npos);
    EXPECT_NE(Resources::LastError().find((dir / "a").string()), std::string::npos);
    EXPECT_EQ(Resources::Load<SceneObject>("../etc/passwd"), nullptr) << "paths stay inside the roots";
}

TEST_F(ResourcesTest, ConfigRecordsLoadByFieldNamesAndWrongTypesNameTheFile) {
    Write("a/Rows.json", R"({"level": 3, "kinds": ["ballA", "carB"]})");
    auto row = Resources::LoadConfig<LevelRow>("Rows");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->level, 3);
    EXPECT_EQ(row->kinds, (std::vector<std::string>{"ballA", "carB"}));
    EXPECT_EQ(Resources::LoadConfig<LevelRow>("Rows"), row);

    Write("a/BadRows.json", R"({"level": "three", "kinds": []})");
    Log::Capture capture;
    EXPECT_EQ(Resources::LoadConfig<LevelRow>("BadRows"), nullptr);
    EXPECT_NE(Resources::LastError().find("BadRows.json"), std::string::npos);
    // The word comes from the JSON library's type error, thrown when get_to meets a string where
    // level needs an int.
    EXPECT_NE(Resources::LastError().find("number"), std::string::npos) << Resources::LastError();
}

TEST_F(ResourcesTest, RegisteredLoadersServeTheirTypeAndReportTheirFailures) {
    int calls = 0;
    // A loader gets the path of the file that was found. It reports failure by returning null and
    // filling error, and Resources puts the file name in front, giving "Bad.blob: not a blob".
    Resources::RegisterLoader<Blob>({".blob"}, [&calls](const std::string& file, std::string& error) -> std::shared_ptr<Blob> {
        ++calls;
        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        if (text == "bad") {
            error = "not a blob";
            return nullptr;
        }
        return std::make_shared<Blob>(Blob{text});
    });
    Write("a/Good.blob", "data");
    Write("a/Bad.blob", "bad");
    EXPECT_EQ(Resources::Load<Blob>("Good")->bytes, "data");
    Resources::Load<Blob>("Good");
    // The second load came from the cache, so the loader ran once for two requests.
    EXPECT_EQ(calls, 1);
    Log::Capture capture;
    EXPECT_EQ(Resources::Load<Blob>("Bad"), nullptr);
    EXPECT_NE(Resources::LastError().find("Bad.blob: not a blob"), std::string::npos) << Resources::LastError();
    // "Good" has already loaded as a Blob, so the failure here is about the type and not the path.
    struct Unregistered {};
    EXPECT_EQ(Resources::Load<Unregistered>("Good"), nullptr);
    EXPECT_NE(Resources::LastError().find("no loader"), std::string::npos);
}

TEST_F(ResourcesTest, TemplateThatSpawnsItselfIsRefusedInsteadOfRecursing) {
    // Resolving spawn asks for Loop while Loop is still being loaded, so the load must recognise
    // the cycle to come to an end.
    Write("a/Loop.json", R"({"components": [{"type": "Piece", "spawn": "Loop"}]})");
    Log::Capture capture;
    EXPECT_EQ(Resources::Load<SceneObject>("Loop"), nullptr);
    EXPECT_NE(Resources::LastError().find("refers to itself"), std::string::npos) << Resources::LastError();
}
