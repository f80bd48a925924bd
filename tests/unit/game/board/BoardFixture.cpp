#include "BoardFixture.h"

#include "platform/physics/Physics.h"

namespace board_test {

std::vector<InitialObjectItem*> BoardFixture::TouchableItems() const {
    std::vector<InitialObjectItem*> found;
    eng::Camera* camera = eng::Camera::main();
    for (InitialObjectItem* item : Residue()) {
        const eng::Ray ray = camera->ScreenPointToRay(Vec3(ScreenOf(item), 0.0f));
        eng::RaycastHit hit;
        if (eng::Physics::Raycast(ray, hit, 100.0f, 1 << 8) && hit.gameObject() == item->gameObject())
            found.push_back(item);
    }
    return found;
}

}  // namespace board_test

namespace {

// The template cache outlives main otherwise, and the merge effect's particle system would leave
// the render registry after the registry itself is gone.
struct DropCachedTemplates : ::testing::Environment {
    void TearDown() override { eng::Resources::UnloadAll(); }
};
[[maybe_unused]] ::testing::Environment* const kDropCachedTemplates =
    ::testing::AddGlobalTestEnvironment(new DropCachedTemplates);

}  // namespace
