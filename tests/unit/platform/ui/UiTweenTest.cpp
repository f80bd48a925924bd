/*
 * Runs tweens on UI components by stepping a world at 60 frames a second, then loads templates
 * that name UI components by type. The tween tests check the values reached at the end, and that a
 * tween goes when it is killed through its component or when that component is destroyed.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/core/Template.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiTween.h"

namespace ui_test {
namespace {

// The UiFixture base is built first and the members follow in the order written, so world and
// canvasObject exist when these initialisers use them.
struct TweenFixture : UiFixture {
    TweenSystem* tweens = world.AddSystem<TweenSystem>();
    Image* image = FullImage(canvasObject->transform(), "Image");
    Text* text = FullImage(canvasObject->transform(), "Label")->gameObject()->AddComponent<Text>();
    CanvasGroup* group = canvasObject->AddComponent<CanvasGroup>();
};

TEST(UiTween, FadeFillAndTintReachTheirEndsAndLeaveTheRestAlone) {
    TweenFixture f;
    f.text->color = Color::FromHex("#4A3426");
    f.image->fillAmount = 0;
    UiTween::Fade(*f.group, 0.0f, 0.5f);
    UiTween::Fill(*f.image, 0.75f, 0.5f);
    UiTween::Fade(*f.text, 0.25f, 0.5f);
    // 15 frames are 0.25 s of 0.5 s. The checks ask only for a value between the ends, so they
    // don't depend on the easing curve.
    f.world.StepFrames(15, 1.0f / 60.0f);  // half way
    EXPECT_GT(f.group->alpha, 0.0f);
    EXPECT_LT(f.group->alpha, 1.0f);
    // 35 frames in all, about 0.58 s, are past the end.
    f.world.StepFrames(20, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(f.group->alpha, 0.0f);
    EXPECT_FLOAT_EQ(f.image->fillAmount, 0.75f);
    EXPECT_FLOAT_EQ(f.text->color.a, 0.25f);
    EXPECT_NEAR(f.text->color.r, Color::FromHex("#4A3426").r, 1e-6);  // a fade keeps the colour

    // Tint moves alpha as well: it starts at the 0.25 left by the fade and ends at white's 1.
    UiTween::Tint(*f.text, Color::White(), 0.2f);
    f.world.StepFrames(20, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(f.text->color.g, 1.0f);
    EXPECT_FLOAT_EQ(f.text->color.a, 1.0f);
}

TEST(UiTween, TweensAreFoundByTheirComponentAndStopWithIt) {
    TweenFixture f;
    UiTween::Fade(*f.group, 0.0f, 1.0f);
    EXPECT_EQ(Tween::KillTarget(f.group), 1);

    bool completed = false;
    UiTween::Fill(*f.image, 0.0f, 1.0f).OnComplete([&] { completed = true; });
    // One frame with the image alive, so that the destroy meets a tween already under way.
    f.Frame();
    SceneObject::Destroy(f.image->gameObject());
    f.world.StepFrames(90, 1.0f / 60.0f);  // the freed image is never written (asan) nor completed
    EXPECT_FALSE(completed);
    EXPECT_EQ(f.tweens->ActiveCount(), 0);
}

TEST(UiModule, EveryUiComponentCanBeNamedInATemplate) {
    RegisterUiComponents();
    std::string error;
    auto proto = Template::FromText(
        R"({"name": "Picker", "components": [{"type": "RectTransform"}, {"type": "Image", "spritePath": null},
            {"type": "Dropdown", "options": ["zh-Hans", "en"], "value": 1, "captionText": "Label"}],
            "children": [{"name": "Label", "components": [{"type": "Text"}]}]})",
        "picker", error);
    ASSERT_TRUE(proto) << error;
    auto* dropdown = proto->GetComponent<Dropdown>();
    ASSERT_NE(dropdown, nullptr);
    EXPECT_EQ(dropdown->value(), 1);
    EXPECT_EQ(dropdown->options.size(), 2u);
    // The template gives only the name "Label"; loading has to turn it into a reference to the
    // child's Text.
    EXPECT_TRUE(dropdown->captionText);
}

TEST(Image, ASpritePathThatDoesNotLoadFailsTheTemplateAndNamesThePath) {
    std::string error;
    auto proto = Template::FromText(R"({"name": "Pic", "components": [{"type": "Image", "spritePath": "UI/Nowhere"}]})",
                                    "pic", error);
    EXPECT_FALSE(proto);
    EXPECT_NE(error.find("UI/Nowhere"), std::string::npos) << error;
}

}  // namespace
}  // namespace ui_test
