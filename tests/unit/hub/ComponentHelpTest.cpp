/*
 * Checks that both helpers return the component an object already has and add one only when it is
 * missing; one starts from the object, the other from a component on it. Each test asks twice and
 * then counts, because equal pointers alone would not rule out a second copy left on the object.
 */
#include <gtest/gtest.h>

#include "hub/ComponentExtend.h"
#include "hub/ComponentHelp.h"
#include "platform/core/World.h"

namespace GameMain::Runtime {
namespace {

class Fader : public eng::Component {};
class Clicker : public eng::Component {};

TEST(ComponentHelp, AddsTheComponentOnlyWhenItIsMissing) {
    eng::World world;
    eng::SceneObject* object = eng::SceneObject::Create("Item");
    Fader* added = ComponentHelp::AddOrAddComponent<Fader>(object);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(ComponentHelp::AddOrAddComponent<Fader>(object), added);
    EXPECT_EQ(object->GetComponents<Fader>().size(), 1u);
}

TEST(ComponentExtend, ReachesTheComponentBesideTheGivenOne) {
    eng::World world;
    eng::SceneObject* object = eng::SceneObject::Create("Btn_Close");
    Clicker* button = object->AddComponent<Clicker>();
    Fader* added = ComponentExtend::GetOrAddComponent<Fader>(button);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->gameObject(), object);
    EXPECT_EQ(ComponentExtend::GetOrAddComponent<Fader>(button), added);
    EXPECT_EQ(object->GetComponents<Fader>().size(), 1u);
}

}  // namespace
}  // namespace GameMain::Runtime
