/*
 * Drives animators over small scenes with clips written as JSON, and checks the poses, the
 * warnings and the load errors that result. A controller is parsed from text, handed to an
 * Animator, and its curves are bound by path and property name to transforms, reflected component
 * fields or registered setters. Stepping the world then advances the clip and writes the pose.
 * Curve evaluation and the refusal of faulty assets are tested without a scene. Float bindings and
 * resource roots are process-wide, so the tests that change them undo it at their end.
 */
#include "platform/render/Animator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

namespace eng {
namespace {

// A tenth of a second per frame. "Fly" climbs 10 units in its one second, so each frame adds one
// unit and y equals the number of frames since the start, up to the wrap.
constexpr float kFrame = 0.1f;

// A stand-in for a UI group: one reflected float, animated by name.
class FadeProbe : public Component {
public:
    // The name given here is the part after the dot in the curve property "FadeProbe.alpha".
    static void Reflect(Reflector& r) { r.Field("alpha", &FadeProbe::alpha); }
    float alpha = 1;
};
HEAP_COMPONENT(FadeProbe);

// Parses a controller that the test expects to be valid; a fault is recorded with its message and
// null is returned. "test.json" is only the name that error messages carry, no file is read.
std::shared_ptr<RuntimeAnimatorController> Controller(const char* text) {
    std::string error;
    auto c = RuntimeAnimatorController::FromText(text, "test.json", error);
    EXPECT_TRUE(c) << error;
    return c;
}

// A balloon panel in miniature: "Fly" lifts the child "Balloon" 10 units in 1 s and loops,
// "Pop" fades and scales the panel once; "Fly" is the default.
const char* kBalloon = R"({
  "defaultClip": "Fly",
  "clips": [
    {"name": "Pop", "curves": [
      {"property": "FadeProbe.alpha", "keys": [{"time": 0, "value": 1, "tangent": "linear"}, {"time": 0.5, "value": 0, "tangent": "linear"}]},
      {"property": "localScale", "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.4, "value": [2, 2, 2]}]}]},
    {"name": "Fly", "length": 1, "loop": true, "curves": [
      {"path": "Balloon", "property": "localPosition.y",
       "keys": [{"time": 0, "value": 0, "tangent": "linear"}, {"time": 1, "value": 10, "tangent": "linear"}]}]}
  ]})";

// Members are built in declaration order, so the world exists before the objects, and the child
// "Balloon" and the FadeProbe are in place before the constructor body sets the controller whose
// curves look for them.
struct Panel {
    World world;
    SceneObject* root = SceneObject::Create("BalloonPanel");
    SceneObject* balloon = SceneObject::Create("Balloon", &root->transform());
    FadeProbe* fade = root->AddComponent<FadeProbe>();
    Animator* anim = root->AddComponent<Animator>();
    Panel() {
        // An x that no curve drives, set before the controller, so that a test can see that
        // animating y leaves it alone.
        balloon->transform().SetLocalPosition({5, 0, 0});
        anim->SetRuntimeAnimatorController(Controller(kBalloon));
    }
    float y() const { return balloon->transform().localPosition().y; }
    void Step(int frames) { world.StepFrames(frames, kFrame); }
};

TEST(Animator, TheControllerListsItsClipsWithNamesAndLengths) {
    Panel p;
    const auto& clips = p.anim->runtimeAnimatorController()->animationClips;
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0].name, "Pop");
    // The alpha curve ends at 0.5 and the scale curve at 0.4; the later one sets the length.
    EXPECT_FLOAT_EQ(clips[0].length, 0.5f) << "without a length, the last key's time";
    EXPECT_EQ(clips[1].name, "Fly");
    EXPECT_FLOAT_EQ(clips[1].length, 1.0f);
    // FindClip returns a pointer into the controller's own list, so the addresses are compared,
    // and null for an unknown name.
    EXPECT_EQ(p.anim->runtimeAnimatorController()->FindClip("Fly"), &clips[1]);
    EXPECT_EQ(p.anim->runtimeAnimatorController()->FindClip("Swim"), nullptr);
}

TEST(Animator, EnablingPlaysTheDefaultClipFromTheStart) {
    Panel p;
    EXPECT_EQ(p.anim->currentClip()->name, "Fly");
    // Five frames are 0.5 s, half of the climb to 10.
    p.Step(5);
    EXPECT_NEAR(p.y(), 5.0f, 1e-4f);
    p.anim->SetEnabled(false);
    // Had the animator kept running, these three frames would have taken y to 8.
    p.Step(3);
    EXPECT_NEAR(p.y(), 5.0f, 1e-4f) << "a disabled animator leaves the pose where it is";
    p.anim->SetEnabled(true);  // the balloon panel re-enables its animator for each flight
    EXPECT_NEAR(p.anim->time(), 0.0f, 1e-6f);
    EXPECT_NEAR(p.y(), 0.0f, 1e-4f) << "the first pose is written at once, not a frame later";
    EXPECT_NEAR(p.balloon->transform().localPosition().x, 5.0f, 1e-6f) << "axes without a curve are kept";
    p.Step(2);
    EXPECT_NEAR(p.y(), 2.0f, 1e-4f);
    // The clip stands at 0.2 s here, so a y of 0 after the object is switched off and on shows a
    // restart, not a resume.
    p.root->SetActive(false);
    p.root->SetActive(true);
    EXPECT_NEAR(p.y(), 0.0f, 1e-4f) << "activating the object enables the animator too";
}

TEST(Animator, ALoopingClipWrapsAndOneThatDoesNotHoldsItsLastPose) {
    Panel p;
    // 1.3 s into a clip of length 1 wraps to 0.3 s, where y is 3.
    p.Step(13);
    EXPECT_TRUE(p.anim->isPlaying());
    EXPECT_NEAR(p.anim->time(), 0.3f, 1e-4f);
    EXPECT_NEAR(p.y(), 3.0f, 1e-3f);

    p.anim->Play("Pop");
    EXPECT_EQ(p.anim->currentClip()->name, "Pop");
    // At 0.2 s of the 0.5 s fade, alpha is 1 - 0.2 / 0.5 = 0.6.
    p.Step(2);
    EXPECT_NEAR(p.fade->alpha, 0.6f, 1e-4f);
    // Twelve frames make 1.2 s, well past the end. Time stops at the length of 0.5, and the scale,
    // whose last key is at 0.4, stays at 2.
    p.Step(10);
    EXPECT_FALSE(p.anim->isPlaying());
    EXPECT_NEAR(p.anim->time(), 0.5f, 1e-6f);
    EXPECT_NEAR(p.fade->alpha, 0.0f, 1e-6f);
    EXPECT_NEAR(p.root->transform().localScale().x, 2.0f, 1e-6f);
}

TEST(Animator, PlayingAnUnknownClipWarnsAndKeepsTheCurrentOne) {
    Panel p;
    // Moves the clip off its start, so that a wrongly restarted "Fly" would show as time 0 instead
    // of 0.2.
    p.Step(2);
    Log::Capture log;
    p.anim->Play("Swim");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no clip named \"Swim\""));
    EXPECT_EQ(p.anim->currentClip()->name, "Fly");
    EXPECT_NEAR(p.anim->time(), 0.2f, 1e-4f);
}

TEST(Animator, ACurveWhoseTargetIsMissingIsSkippedWithAWarningAndTheRestPlays) {
    World world;
    SceneObject* root = SceneObject::Create("Panel");
    Animator* anim = root->AddComponent<Animator>();
    Log::Capture log;
    // Of the three curves, one names a child that does not exist and one a component that is not
    // there; only the z rotation can bind.
    anim->SetRuntimeAnimatorController(Controller(R"({"clips": [{"name": "Go", "curves": [
        {"path": "Nowhere", "property": "localPosition.x", "keys": [{"time": 0, "value": 1}]},
        {"property": "Unknown.alpha", "keys": [{"time": 0, "value": 1}]},
        {"property": "localEulerAngles.z", "keys": [{"time": 0, "value": 0, "tangent": "linear"},
                                                     {"time": 1, "value": 360, "tangent": "linear"}]}]}]})"));
    // One warning for each curve that cannot bind. They are counted before the Play below, which
    // binds again.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Nowhere\""));
    root->transform().SetLocalEulerAngles({30, 0, 0});
    anim->Play("Go");  // binds again with the tilt as the rest pose
    // Half of the one-second turn from 0 to 360 gives z = 180, while x keeps the 30 degrees of the
    // rest pose because no curve drives it.
    world.StepFrames(5, kFrame);
    const Vec3 e = root->transform().localEulerAngles();
    EXPECT_NEAR(e.x, 30.0f, 1e-3f);
    EXPECT_NEAR(e.z, 180.0f, 1e-3f);
}

TEST(Animator, ARegisteredBindingWinsOverTheReflectedField) {
    Panel p;
    // Starts outside the curve's range of 0 to 1, so a setter that is never called is noticed.
    float written = -1;
    // The first function finds the component on the object, the second receives the value. The
    // setter holds a reference to the local variable and the registration is global, so it has to
    // be removed before this test returns.
    AnimatorBindings::RegisterFloat("FadeProbe.alpha", {[](SceneObject& o) -> Component* { return o.GetComponent<FadeProbe>(); },
                                                        [&](Component&, float v) { written = v; }});
    p.anim->Play("Pop");
    p.Step(1);
    // 0.1 s into the fade alpha is 1 - 0.1 / 0.5 = 0.8. The value goes to the setter alone, and
    // the field keeps its 1.
    EXPECT_NEAR(written, 0.8f, 1e-4f);
    EXPECT_EQ(p.fade->alpha, 1.0f);
    AnimatorBindings::UnregisterFloat("FadeProbe.alpha");
    // Playing again binds the curves anew, now without the registered setter, and writes the first
    // pose of 1 at once.
    p.anim->Play("Pop");
    EXPECT_NEAR(p.fade->alpha, 1.0f, 1e-6f);
    p.Step(1);
    EXPECT_NEAR(p.fade->alpha, 0.8f, 1e-4f) << "the reflected field serves again";
}

// One curve given as a JSON list of keys, with the value expected at one moment.
struct CurveCase {
    const char* name;
    const char* keys;
    float time;
    float expected;
};

TEST(AnimationCurve, KeyframesInterpolateByTheirTangentMode) {
    // A linear key runs straight: 0.5 s of 2 s is a quarter of the way to 10, so 2.5. Keys without
    // a tangent are smooth, and at the ends of a curve their slope is zero, which gives 3t² - 2t³
    // between two of them: at t = 0.25 that is 0.1875 - 0.03125 = 0.15625, times 10 is 1.5625.
    // Outside its keys a curve holds the nearest one.
    const CurveCase cases[] = {
        {"linear halfway", R"([{"time":0,"value":0,"tangent":"linear"},{"time":2,"value":10,"tangent":"linear"}])", 0.5f, 2.5f},
        {"smooth ends ease in", R"([{"time":0,"value":0},{"time":1,"value":10}])", 0.25f, 1.5625f},
        {"smooth ends meet halfway", R"([{"time":0,"value":0},{"time":1,"value":10}])", 0.5f, 5.0f},
        {"a smooth middle key is passed through", R"([{"time":0,"value":0},{"time":1,"value":5},{"time":2,"value":0}])", 1.0f, 5.0f},
        // Slope through the neighbours (0 to 20 over 2 s) at the middle key: 10 per second.
        {"a smooth middle key keeps its slope", R"([{"time":0,"value":0,"tangent":"linear"},{"time":1,"value":10},{"time":2,"value":20,"tangent":"linear"}])", 1.5f, 15.0f},
        {"held before the first key", R"([{"time":0.5,"value":3},{"time":1,"value":4}])", 0.0f, 3.0f},
        {"held after the last key", R"([{"time":0,"value":3},{"time":1,"value":4}])", 5.0f, 4.0f},
        {"a single key is constant", R"([{"time":0,"value":7}])", 0.3f, 7.0f},
    };
    for (const CurveCase& c : cases) {
        // Wraps the keys in a controller with one clip and one curve, so the cases go through the
        // real parser, which also fills in the default tangent.
        const std::string text =
            std::string(R"({"clips":[{"name":"c","curves":[{"property":"localPosition.x","keys":)") + c.keys + "}]}]}";
        auto controller = Controller(text.c_str());
        ASSERT_TRUE(controller) << c.name;
        EXPECT_NEAR(controller->animationClips[0].curves[0].Evaluate(c.time), c.expected, 1e-4f) << c.name;
    }
}

TEST(RuntimeAnimatorController, AFaultyAssetIsRefusedWithTheFileClipAndKey) {
    // Each faulty asset is paired with a part of the message it must produce. 1e300 and 1e88 are
    // valid JSON numbers but exceed the float maximum of about 3.4e38. In the last case each value
    // fits, but the slope between the keys, 2e9 / 1e-30 = 2e39, does not.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"clip": []})", "needs a \"clips\" list"},
        {R"({"clips": [{"curves": []}]})", "needs a non-empty \"name\""},
        {R"({"clips": [{"name": "A", "curves": [{"property": "localPosition", "keys": [{"time": 0, "value": 1}]}]}]})",
         "clip \"A\": curve 0: key 0: \"value\" must be [x, y, z]"},
        {R"({"clips": [{"name": "A", "curves": [{"property": "localPosition.x", "keys": [{"time": 1, "value": 1}, {"time": 0.5, "value": 2}]}]}]})",
         "key 1: times must"},
        {R"({"clips": [{"name": "A", "curves": [{"property": "colour", "keys": [{"time": 0, "value": 1}]}]}]})",
         "property \"colour\""},
        {R"({"clips": [{"name": "A", "curves": [{"property": "localScale.w", "keys": [{"time": 0, "value": 1}]}]}]})",
         "the axis must be x, y or z"},
        {R"({"clips": [{"name": "A", "curves": [{"property": "localScale.x", "keys": [{"time": 0, "value": 1, "tangent": "step"}]}]}]})",
         "tangent \"step\""},
        {R"({"clips": [{"name": "A", "curves": [{"path": 3, "property": "localScale.x", "keys": [{"time": 0, "value": 1}]}]}]})",
         "test.json: "},
        {R"({"defaultClip": "B", "clips": [{"name": "A"}]})", "\"defaultClip\" \"B\" names no clip"},
        {R"({"clips": [{"name": "A", "length": -1}]})", "\"length\" must be"},
        {R"({"clips": [{"name": "A", "length": 1e300}]})", "\"length\" must be"},
        {R"({"clips": [{"name": "A", "curves": [{"property": "localScale", "keys": [{"time": 0, "value": [1e88, 1, 1]}]}]}]})",
         "key 0: \"value\" must lie within"},
        {R"({"clips": [{"name": "A", "curves": [{"property": "localScale.x", "keys": [{"time": 1e300, "value": 1}]}]}]})",
         "key 0: times must"},
        {R"({"clips": [{"name": "A", "curves": [{"property": "localScale.x", "keys": [{"time": 0, "value": -1e9, "tangent": "linear"}, {"time": 1e-30, "value": 1e9}]}]}]})",
         "curve 0: key 0: too close in time"},
    };
    for (const auto& [text, expected] : cases) {
        std::string error;
        EXPECT_FALSE(RuntimeAnimatorController::FromText(text, "test.json", error)) << text;
        EXPECT_NE(error.find(expected), std::string::npos) << error;
        // rfind with position 0 can only match at the very start, so this tests that the message
        // begins with the file name.
        EXPECT_EQ(error.rfind("test.json: ", 0), 0u) << error;
    }
}

TEST(RuntimeAnimatorController, LoadsByResourcePathAndFromATemplateField) {
    // The process id keeps test runs that overlap in time out of each other's folder.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("heap_anim_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Animations");
    // Both streams are temporaries, closed at the end of their statements, so the files are
    // complete before anything is loaded.
    std::ofstream(dir / "Animations" / "Balloon.json") << kBalloon;
    std::ofstream(dir / "Panel.json") << R"({"components": [{"type": "Animator", "runtimeAnimatorController": "Animations/Balloon"}]})";
    RegisterAnimator();
    // Drops roots left by other tests, so that only this folder is searched.
    Resources::ClearRoots();
    Resources::AddRoot(dir.string());
    {
        // The world, its objects and the controller handle go at the end of this block, before the
        // assets are unloaded.
        World world;
        auto controller = Resources::Load<RuntimeAnimatorController>("Animations/Balloon");
        ASSERT_TRUE(controller) << Resources::LastError();
        EXPECT_EQ(controller->defaultClip()->name, "Fly");
        SceneObject* prototype = Resources::Load<SceneObject>("Panel");
        ASSERT_NE(prototype, nullptr) << Resources::LastError();
        SceneObject* panel = Instantiate(*prototype);
        Animator* anim = panel->GetComponent<Animator>();
        ASSERT_NE(anim, nullptr);
        // The template's field leads to the very controller loaded by path above, not to a second
        // copy.
        EXPECT_EQ(anim->runtimeAnimatorController(), controller);
        EXPECT_TRUE(anim->isPlaying());
    }
    Resources::ClearRoots();
    Resources::UnloadAll();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace eng
