// Object templates through Resources::Load<SceneObject>: parsing, the object and component
// keys, every kind of reflected field, references inside the tree, templates that name other
// templates (themselves too). A loaded prototype must write back to JSON that loads again to
// the same tree, and must copy into a scene and go away cleanly.
#include "tests/fuzz/FuzzSupport.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"
#include "platform/core/World.h"

namespace {

using namespace eng;

enum class Shape { Ball, Car, Fish };

class Marker : public Component {
public:
    static void Reflect(Reflector& r) {
        r.Field("label", &Marker::label);
        r.Field("count", &Marker::count);
        r.Field("on", &Marker::on);
    }
    std::string label;
    int count = 0;
    bool on = false;
};

class Piece : public Component {
public:
    static void Reflect(Reflector& r) {
        r.Field("InitScale", &Piece::InitScale);
        r.Field("shape", &Piece::shape);
        r.Field("tint", &Piece::tint);
        r.Field("offset", &Piece::offset);
        r.Field("offsets", &Piece::offsets);
        r.Field("names", &Piece::names);
        r.Field("spin", &Piece::spin);
        r.Field("size", &Piece::size);
        r.Field("spawn", &Piece::spawn);
        r.Ref("Highlightable", &Piece::Highlightable);
        r.Ref("Self", &Piece::Self);
        r.Ref("Anchor", &Piece::Anchor);
        r.Ref("Markers", &Piece::Markers);
    }
    float InitScale = 0.8f;
    Shape shape = Shape::Ball;
    Color tint;
    Vec3 offset{0.0f};
    std::vector<Vec3> offsets;
    std::vector<std::string> names;
    Quat spin{1.0f, 0.0f, 0.0f, 0.0f};
    Vec2 size{0.0f};
    AssetRef<SceneObject> spawn;
    Ref<Marker> Highlightable;
    Ref<SceneObject> Self;
    Ref<Transform> Anchor;
    std::vector<Ref<Marker>> Markers;
};

HEAP_COMPONENT(Marker);
HEAP_COMPONENT(Piece);

// Rotations go through a quaternion, so they come back as other, equal angles.
void DropRotations(Json& tree) {
    if (!tree.is_object()) return;
    tree.erase("rotation");
    if (auto children = tree.find("children"); children != tree.end())
        for (Json& child : *children) DropRotations(child);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteResource("Fuzz/Self", fuzz::Text(data, size));
    Resources::UnloadAll();
    SceneObject* proto = Resources::Load<SceneObject>("Fuzz/Self");
    if (!proto) {
        FUZZ_CHECK(!Resources::LastError().empty(), "a failed load names no reason");
        return 0;
    }
    Json written = Template::ToJson(*proto);
    std::string error;
    std::unique_ptr<SceneObject> again = Template::FromJson(written, "Fuzz/Again", error);
    FUZZ_CHECK(again, "a written prototype does not load again: " + error + "\n" + written.dump());
    Json rewritten = Template::ToJson(*again);
    DropRotations(written);
    DropRotations(rewritten);
    FUZZ_CHECK(written == rewritten, written.dump() + "\n" + rewritten.dump());

    World world;
    SceneObject* copy = Instantiate(*proto);
    FUZZ_CHECK(copy && copy->name() == proto->name(), "the copy differs from its template");
    world.Step(1.0f / 60.0f);
    SceneObject::Destroy(copy);
    world.Step(1.0f / 60.0f);
    return 0;
}
