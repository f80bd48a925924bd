/*
 * Takes Instance() through the situations it must tell apart: nothing in the scene, a placed
 * component, a destroyed instance, an ended world, several copies, and an object that has only the
 * name. A found instance is kept between calls and Jukebox is shared by the tests, so each test
 * makes its own world and relies on instances of earlier worlds no longer counting.
 */
#include "hub/MonoSingleton.h"

#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/log/Log.h"

namespace GameMain::Runtime {
namespace {

class Jukebox : public MonoSingleton<Jukebox> {};

TEST(MonoSingleton, IsMadeOnDemandOnAnObjectNamedAfterTheClass) {
    eng::World world;
    Jukebox* made = Jukebox::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name(), "Jukebox");
    EXPECT_EQ(eng::SceneObject::Find("Jukebox"), made->gameObject());
    world.Step(1.0f / 60);
    EXPECT_EQ(Jukebox::Instance(), made);
}

TEST(MonoSingleton, PrefersTheComponentPlacedInTheScene) {
    eng::World world;
    // The holder's name differs from the class name, so the component can only be found by its
    // type; the last check shows that no extra object was made.
    eng::SceneObject* holder = eng::SceneObject::Create("Services");
    Jukebox* placed = holder->AddComponent<Jukebox>();
    EXPECT_EQ(Jukebox::Instance(), placed);
    EXPECT_EQ(eng::SceneObject::Find("Jukebox"), nullptr);
}

TEST(MonoSingleton, ADestroyedInstanceIsFoundOrMadeAgain) {
    eng::World world;
    Jukebox* first = Jukebox::Instance();
    eng::SceneObject::Destroy(first->gameObject());
    // Within the same frame the destroyed one no longer counts.
    Jukebox* second = Jukebox::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    world.Step(1.0f / 60);
    EXPECT_EQ(Jukebox::Instance(), second);

    // Here a frame passes after the destruction, and a replacement stands under another name, so
    // the lookup has to search the scene again instead of making one.
    eng::SceneObject::Destroy(second->gameObject());
    world.Step(1.0f / 60);
    Jukebox* placed = eng::SceneObject::Create("Elsewhere")->AddComponent<Jukebox>();
    EXPECT_EQ(Jukebox::Instance(), placed);
}

TEST(MonoSingleton, AnInstanceOfAnEndedWorldIsNotHandedOut) {
    {
        eng::World world;
        ASSERT_NE(Jukebox::Instance(), nullptr);
    }
    eng::World world;
    Jukebox* fresh = Jukebox::Instance();
    ASSERT_NE(fresh, nullptr);
    // The worlds are compared, not the two instances: a new object may land at the address of the
    // freed one.
    EXPECT_EQ(fresh->gameObject()->world(), &world);
}

TEST(MonoSingleton, SeveralInTheSceneLogTheClassNameAndTheFirstServes) {
    eng::World world;
    Jukebox* first = eng::SceneObject::Create("A")->AddComponent<Jukebox>();
    eng::SceneObject::Create("B")->AddComponent<Jukebox>();
    eng::Log::Capture log;
    EXPECT_EQ(Jukebox::Instance(), first);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "场景中存在的单例数量>1Jukebox"));
    // Once found it is kept: no further search, no further error.
    log.Clear();
    EXPECT_EQ(Jukebox::Instance(), first);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

TEST(MonoSingleton, AnObjectNamedAfterTheClassWithoutTheComponentYieldsNothing) {
    eng::World world;
    eng::SceneObject::Create("Jukebox");
    eng::Log::Capture log;
    // The name is taken by an object without the component. Instance() then neither adds the
    // component nor makes a second object, so a caller can get null.
    EXPECT_EQ(Jukebox::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "场景中单例物体所挂载的物体Jukebox"));
    EXPECT_EQ(eng::Scene::FindObjectsOfType<Jukebox>().size(), 0u);
}

}  // namespace
}  // namespace GameMain::Runtime
