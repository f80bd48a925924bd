// Instantiate copies current field values and remaps references inside the copied tree.
#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

// The smallest component with a reflected value. It serves as the target of a reference, and its
// width tells one instance from another.
class Outline : public Component {
public:
    static void Reflect(Reflector& r) { r.Field("width", &Outline::width); }
    float width = 1;
};

class Item : public Component {
public:
    // Plain values are registered with Field and references with Ref, because a value is copied as
    // it is while a reference may have to be pointed at the copy's own objects. A member left out
    // here keeps its default in a copy.
    static void Reflect(Reflector& r) {
        r.Field("InitScale", &Item::InitScale);
        r.Field("kindName", &Item::kindName);
        r.Ref("Highlightable", &Item::Highlightable);
        r.Ref("Board", &Item::Board);
        r.Ref("Parts", &Item::Parts);
    }
    float InitScale = 0.8f;
    std::string kindName;
    Ref<Outline> Highlightable;
    Ref<SceneObject> Board;
    std::vector<Ref<Transform>> Parts;
    int notReflected = 0;
    // Not reflected either, so the number in a copy must have been written by that copy's own
    // Awake.
    int awakeSawScale = 0;
    // Stores the scale as a whole number of hundredths: the default 0.8 gives 80 and 1.25 gives
    // 125.
    void Awake() override { awakeSawScale = static_cast<int>(InitScale * 100); }
};

}  // namespace

TEST(Clone, CopiesCurrentFieldValuesAndRemapsInternalRefsButLeavesExternalOnes) {
    World world;
    SceneObject* board = SceneObject::Create("Board");
    SceneObject* original = SceneObject::Create("ballA");
    SceneObject* body = SceneObject::Create("Body", &original->transform());
    auto* outline = body->AddComponent<Outline>();
    outline->width = 3;
    // The object is active, so Awake runs inside this call and sees 0.8. The original therefore
    // holds 80, and a 125 in the copy shows that Awake ran again after the fields were filled in.
    auto* item = original->AddComponent<Item>();
    item->InitScale = 1.25f;
    item->kindName = "ballA";
    item->notReflected = 7;
    // `Highlightable` points inside the tree that is copied and `Board` points outside it, so the
    // two must be treated differently.
    item->Highlightable = outline;
    item->Board = board;
    // One inner and one outer target in the same list, so remapping has to be decided for each
    // element, not for the list as a whole.
    item->Parts = {&body->transform(), &board->transform()};

    SceneObject* copy = Instantiate(*original);
    auto* ci = copy->GetComponent<Item>();
    ASSERT_NE(ci, nullptr);
    EXPECT_EQ(copy->name(), "ballA");
    EXPECT_FLOAT_EQ(ci->InitScale, 1.25f);
    EXPECT_EQ(ci->awakeSawScale, 125) << "fields are copied before Awake";
    EXPECT_EQ(ci->kindName, "ballA");
    EXPECT_EQ(ci->notReflected, 0) << "only reflected fields travel";
    // The child is looked up from the copy's own transform, because the original has a child of
    // the same name.
    SceneObject* copyBody = copy->transform().Find("Body")->gameObject();
    EXPECT_EQ(ci->Highlightable.Get(), copyBody->GetComponent<Outline>());
    EXPECT_FLOAT_EQ(copyBody->GetComponent<Outline>()->width, 3);
    EXPECT_EQ(ci->Board.Get(), board) << "a ref outside the copied tree keeps its target";
    ASSERT_EQ(ci->Parts.size(), 2u);
    EXPECT_EQ(ci->Parts[0].Get(), &copyBody->transform());
    EXPECT_EQ(ci->Parts[1].Get(), &board->transform());
    EXPECT_EQ(item->Highlightable.Get(), outline) << "the original is untouched";
}

TEST(Clone, InstanceTakesTheValuesOfTheOriginalAtTheTimeItIsMade) {
    World world;
    SceneObject* original = SceneObject::Create("o");
    auto* item = original->AddComponent<Item>();
    item->InitScale = 1;
    SceneObject* first = Instantiate(*original);
    // Changed between the two copies: the first must keep 1 and the second must get 2, so neither
    // a shared value nor a snapshot from the first call would pass.
    item->InitScale = 2;
    SceneObject* second = Instantiate(*original);
    EXPECT_FLOAT_EQ(first->GetComponent<Item>()->InitScale, 1);
    EXPECT_FLOAT_EQ(second->GetComponent<Item>()->InitScale, 2);
}

TEST(Clone, CopyKeepsActiveFlagsLayersAndLocalPoseUnderTheGivenParent) {
    World world;
    SceneObject* holder = SceneObject::Create("holder");
    // The holder is away from the origin to tell local from world position. Keeping the local pose
    // puts the copy at (1, 2, 3) under the holder, whereas keeping the world pose would give a
    // local x of -4.
    holder->transform().SetPosition({5, 0, 0});
    SceneObject* original = SceneObject::Create("o");
    original->SetLayer(8);
    original->transform().SetLocalPosition({1, 2, 3});
    SceneObject* hidden = SceneObject::Create("hidden", &original->transform());
    // Only the child's own flag is cleared, so the copied child must be inactive while the copied
    // root stays active.
    hidden->SetActive(false);

    SceneObject* copy = Instantiate(*original, &holder->transform());
    EXPECT_EQ(copy->transform().parent(), &holder->transform());
    EXPECT_EQ(copy->layer(), 8);
    EXPECT_EQ(copy->transform().localPosition(), Vec3(1, 2, 3));
    EXPECT_FALSE(copy->transform().Find("hidden")->gameObject()->activeSelf());
    EXPECT_TRUE(copy->activeInHierarchy());
}

TEST(Clone, InstantiatingAComponentReturnsTheCopysMatchingComponent) {
    World world;
    SceneObject* original = SceneObject::Create("o");
    SceneObject* body = SceneObject::Create("Body", &original->transform());
    body->AddComponent<Outline>();
    // A second Outline on the same object, so finding the match by type alone would return the
    // first one, whose width is 1 and not 9.
    auto* second = body->AddComponent<Outline>();
    second->width = 9;
    // The component passed in sits on a child object, and the call must return the copy's
    // component rather than its object.
    Outline* copied = Instantiate(*second);
    ASSERT_NE(copied, nullptr);
    EXPECT_FLOAT_EQ(copied->width, 9);
    EXPECT_NE(copied, second);
}
