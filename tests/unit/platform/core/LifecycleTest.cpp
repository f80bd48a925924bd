// Hook order for objects and trees, and what destruction mid-frame does.
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace eng;

namespace {

// Shared by all Recorder instances, so hooks of different objects end up in one list in the order
// they ran.
std::vector<std::string> gEvents;

// Records every hook as "<object>.<Hook>"; an optional action runs inside Update.
class Recorder : public Component {
public:
    // Set by a test to act in the middle of a frame, for example to destroy or create objects
    // while updates are running.
    std::function<void()> onUpdate;
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override {
        Log("Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }

private:
    // Takes the object's name at the time of the hook. Inside this class `Log` means this method
    // and hides the logging type of the same name.
    void Log(const char* hook) { gEvents.push_back(gameObject()->name() + "." + hook); }
};

// Counts live instances, to see when memory is freed.
class Counted : public Component {
public:
    // Static, so it outlives the instances it counts; tests that read it set it to 0 first.
    static inline int alive = 0;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
};

// Gives each test its own world. Objects are created without naming a world, so they land in this
// one unless a test makes another.
class LifecycleTest : public ::testing::Test {
protected:
    // The previous test's world is torn down after its body has ended, and the hooks run by that
    // teardown would otherwise still be in the list.
    void SetUp() override { gEvents.clear(); }
    World world;
    static constexpr float kFrame = 1.0f / 60.0f;
};

}  // namespace

TEST_F(LifecycleTest, AddComponentOnAnActiveObjectRunsAwakeThenOnEnableAtOnceAndStartBeforeTheFirstUpdate) {
    SceneObject* a = SceneObject::Create("a");
    a->AddComponent<Recorder>();
    // Checked before any Step, so both hooks must have run inside AddComponent.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    world.Step(kFrame);
    world.Step(kFrame);
    // Two frames were stepped, but Start appears once, ahead of the first Update.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate",
                                                 "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ActivationWalksParentsFirstAndDeactivationChildrenFirst) {
    SceneObject* parent = SceneObject::Create("parent");
    // Turned off before the recorders are added, so that Awake is held back and the later
    // activation can be seen from its beginning.
    parent->SetActive(false);
    SceneObject* child = SceneObject::Create("child", &parent->transform());
    parent->AddComponent<Recorder>();
    child->AddComponent<Recorder>();
    EXPECT_TRUE(gEvents.empty()) << "no hook runs on an inactive object";

    parent->SetActive(true);
    // Each object finishes both of its hooks before the walk goes down to its child; it is not all
    // Awakes first and then all OnEnables.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"parent.Awake", "parent.OnEnable", "child.Awake", "child.OnEnable"}));

    gEvents.clear();
    parent->SetActive(false);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"child.OnDisable", "parent.OnDisable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's own flag is untouched; it is inactive only through its parent.
    EXPECT_TRUE(child->activeSelf());
}

TEST_F(LifecycleTest, DisabledComponentAwakesButGetsNoOnEnableOrUpdateUntilEnabled) {
    SceneObject* a = SceneObject::Create("a");
    a->SetActive(false);
    auto* r = a->AddComponent<Recorder>();
    // Disabled while the object is inactive, so no hook has run yet when activation comes.
    r->SetEnabled(false);
    a->SetActive(true);
    world.Step(kFrame);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"a.Awake"}));
    r->SetEnabled(true);
    world.Step(kFrame);
    // Awake is not repeated on enabling; the component goes on with OnEnable and gets its delayed
    // Start in the next frame.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyRunsOnDisableAndOnDestroyChildrenFirstAtTheEndOfTheFrame) {
    SceneObject* parent = SceneObject::Create("parent");
    SceneObject* child = SceneObject::Create("child", &parent->transform());
    auto* pr = parent->AddComponent<Recorder>();
    child->AddComponent<Recorder>();
    world.Step(kFrame);
    // Drops the hooks of creation and the first frame, so only the frame with the destruction is
    // compared.
    gEvents.clear();

    // The object is destroyed from inside an Update of its own component, which works because its
    // memory is kept until the frame ends.
    pr->onUpdate = [parent] { SceneObject::Destroy(parent); };
    world.Step(kFrame);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"parent.Update", "child.OnDisable", "child.OnDestroy",
                                                 "parent.OnDisable", "parent.OnDestroy"}))
        << "the child's Update came after the parent's in the same frame, so it is skipped; no LateUpdate";
}

TEST_F(LifecycleTest, DestroyedObjectIsGoneForRefsAtOnceButFreedOnlyAtTheEndOfTheFrame) {
    Counted::alive = 0;
    SceneObject* doomed = SceneObject::Create("doomed");
    doomed->AddComponent<Counted>();
    // References to an object, a component and a transform are taken while all three are alive, to
    // check that each kind goes empty on destruction.
    Ref<SceneObject> objRef = doomed->ref();
    Ref<Counted> compRef = doomed->GetComponent<Counted>()->ref<Counted>();
    Ref<Transform> transformRef = doomed->transform().ref();

    // `other` updates after `doomed` is destroyed earlier in the same frame and still touches it.
    auto* killer = SceneObject::Create("killer")->AddComponent<Recorder>();
    SceneObject* other = SceneObject::Create("other");
    auto* otherRec = other->AddComponent<Recorder>();
    bool sawGoneInSameFrame = false;
    killer->onUpdate = [&] {
        SceneObject::Destroy(doomed);
        // A reference tests false right after Destroy, although the instance behind it has not
        // been freed yet.
        EXPECT_FALSE(objRef);
        EXPECT_FALSE(compRef);
        EXPECT_FALSE(transformRef);
        EXPECT_EQ(Counted::alive, 1) << "memory stays until the end of the frame";
    };
    // Asserting here would not show that this Update ran at all, so the result is kept in a flag
    // and checked after the frame.
    otherRec->onUpdate = [&] {
        // The raw pointer is still valid memory during the frame.
        sawGoneInSameFrame = doomed->isDestroyed() && doomed->GetComponent<Counted>() == nullptr &&
                             SceneObject::Find("doomed") == nullptr;
    };
    world.Step(kFrame);
    EXPECT_TRUE(sawGoneInSameFrame);
    EXPECT_EQ(Counted::alive, 0);
    // The roots left are `killer` and `other`.
    EXPECT_EQ(world.roots().size(), 2u);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObjectAndOtherComponents) {
    SceneObject* a = SceneObject::Create("a");
    auto* r = a->AddComponent<Recorder>();
    a->AddComponent<Counted>();
    world.Step(kFrame);
    gEvents.clear();
    SceneObject::Destroy(r);
    // The lookup stops finding the component at once, while its hooks wait for the end of the next
    // Step.
    EXPECT_EQ(a->GetComponent<Recorder>(), nullptr);
    world.Step(kFrame);
    // No Update is recorded for that frame, since the component was already marked as destroyed
    // when it began.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(a->components().size(), 1u);
    EXPECT_NE(a->GetComponent<Counted>(), nullptr);
}

TEST_F(LifecycleTest, ObjectsCreatedDuringUpdateGetTheirFirstUpdateNextFrame) {
    auto* spawner = SceneObject::Create("spawner")->AddComponent<Recorder>();
    spawner->onUpdate = [&] {
        spawner->onUpdate = nullptr;
        SceneObject::Create("spawned")->AddComponent<Recorder>();
    };
    world.Step(kFrame);
    // The spawned object gets Awake and OnEnable in the middle of the spawner's Update, but
    // neither Start, Update nor LateUpdate in that frame.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"spawner.Awake", "spawner.OnEnable", "spawner.Start", "spawner.Update",
                                                 "spawned.Awake", "spawned.OnEnable", "spawner.LateUpdate"}));
    gEvents.clear();
    world.Step(kFrame);
    // The pending Start runs before any Update of the frame, even though the spawner comes first
    // in update order.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"spawned.Start", "spawner.Update", "spawned.Update",
                                                 "spawner.LateUpdate", "spawned.LateUpdate"}));
}

TEST_F(LifecycleTest, OnDestroyThatDestroysAnotherObjectIsAppliedInTheSameFrame) {
    class Chain : public Component {
    public:
        SceneObject* next = nullptr;
        // Asks for another destruction while the frame's destructions are already being carried
        // out.
        void OnDestroy() override { SceneObject::Destroy(next); }
    };
    Counted::alive = 0;
    SceneObject* first = SceneObject::Create("first");
    SceneObject* second = SceneObject::Create("second");
    second->AddComponent<Counted>();
    first->AddComponent<Chain>()->next = second;
    SceneObject::Destroy(first);
    // One Step must finish both: `first` goes, its OnDestroy marks `second`, and that one has to
    // be freed in the same pass and not a frame later.
    world.Step(kFrame);
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_TRUE(world.roots().empty());
}

TEST_F(LifecycleTest, WorldTeardownRunsOnDestroyForEverythingAwake) {
    {
        // A second world that becomes the active one while it lives, so the objects below go into
        // it and not into the fixture's world.
        World inner;
        SceneObject* a = SceneObject::Create("a");
        SceneObject::Create("b", &a->transform())->AddComponent<Recorder>();
        a->AddComponent<Recorder>();
        // Cleared last in the scope, so what remains afterwards was recorded by the destructor of
        // `inner`.
        gEvents.clear();
    }
    EXPECT_EQ(gEvents, (std::vector<std::string>{"b.OnDisable", "b.OnDestroy", "a.OnDisable", "a.OnDestroy"}));
    // Destroying the inner world must hand the active role back to the one that existed before it.
    EXPECT_EQ(World::Active(), &world);
}

TEST_F(LifecycleTest, FindSeesActiveObjectsByNameAndByPathOnly) {
    SceneObject* canvas = SceneObject::Create("Canvas");
    SceneObject* panel = SceneObject::Create("Panel", &canvas->transform());
    SceneObject* button = SceneObject::Create("Button", &panel->transform());
    EXPECT_EQ(SceneObject::Find("Button"), button);
    EXPECT_EQ(SceneObject::Find("Canvas/Panel/Button"), button);
    // A path has to name each level; leaving out Panel must not match, even though Button is
    // somewhere below Canvas.
    EXPECT_EQ(SceneObject::Find("Canvas/Button"), nullptr);
    // Button's own flag stays on, so the two failed lookups show that Find goes by activity in the
    // whole hierarchy.
    panel->SetActive(false);
    EXPECT_EQ(SceneObject::Find("Button"), nullptr);
    EXPECT_EQ(SceneObject::Find("Canvas/Panel/Button"), nullptr);
}
