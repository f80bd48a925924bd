// Object templates with every real component type of the game (panels, items, the scene):
// loaded through Resources, written back and loaded again to the same tree, and copied under an
// inactive parent, so that cloning and reference remapping run without any component's hooks.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/GameFuzz.h"

#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"
#include "platform/core/World.h"

namespace {

void DropRotations(eng::Json& tree) {
    if (!tree.is_object()) return;
    tree.erase("rotation");
    if (auto children = tree.find("children"); children != tree.end())
        for (eng::Json& child : *children) DropRotations(child);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A path of its own for each input keeps the authored templates, pictures and meshes it
    // names in the cache; the cache is emptied now and then so that it does not grow for ever.
    static int count = 0;
    if (++count % 500 == 0) eng::Resources::UnloadAll();
    const std::string path = "Fuzz/T" + std::to_string(count);
    fuzz::WriteResource(path, fuzz::Text(data, size));
    eng::SceneObject* proto = eng::Resources::Load<eng::SceneObject>(path);
    fuzz::RemoveResource(path);
    if (!proto) return 0;
    eng::Json written = eng::Template::ToJson(*proto);
    std::string error;
    std::unique_ptr<eng::SceneObject> again = eng::Template::FromJson(written, "Fuzz/Again", error);
    FUZZ_CHECK(again, "a written prototype does not load again: " + error);
    eng::Json rewritten = eng::Template::ToJson(*again);
    DropRotations(written);
    DropRotations(rewritten);
    FUZZ_CHECK(written == rewritten, "the tree changed on the way through JSON");

    std::unique_ptr<eng::World> world = fuzz::MakeWorld();
    eng::SceneObject* holder = eng::SceneObject::Create("Holder");
    holder->SetActive(false);
    eng::SceneObject* copy = eng::Instantiate(*proto, &holder->transform());
    FUZZ_CHECK(copy && copy->name() == proto->name(), "the copy differs from its template");
    eng::SceneObject::Destroy(holder);
    world->Step(1.0f / 60.0f);
    fuzz::DropWorld(world);
    return 0;
}
