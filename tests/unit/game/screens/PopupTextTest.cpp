/*
 * Checks that the busy popup animates its loading text and moves among its siblings when opened
 * and closed. A small world is stepped frame by frame, and the text and the sibling index are read
 * back between steps.
 */
#include "game/screens/PopupText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace GameMain::Runtime::test {
namespace {

// Places the popup between two siblings, at index 1, so that both a move to the top (2) and a move
// to the bottom (0) can be seen. `world` comes first because members are built in order and the
// objects need it.
struct Busy {
    eng::World world;
    eng::SceneObject* parent = eng::SceneObject::Create("Parent");
    eng::SceneObject* first = eng::SceneObject::Create("First", &parent->transform());
    eng::SceneObject* object = eng::SceneObject::Create("Busy", &parent->transform());
    eng::SceneObject* last = eng::SceneObject::Create("Last", &parent->transform());
    eng::Text* text = object->AddComponent<eng::Text>();
    PopupText* busy = object->AddComponent<PopupText>();
    Busy() { busy->Text_loading = text; }
    void Step(float seconds) {
        // The added half rounds to whole frames: 0.5 s gives 30.5, cut to 30.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) world.Step(1.0f / 60.0f);
    }
};

TEST(PopupText, OpenShowsLoadingWithGrowingFullStopsInATwoSecondCycleOnTopOfItsSiblings) {
    Busy b;
    b.busy->Open();
    EXPECT_EQ(b.object->transform().GetSiblingIndex(), 2);
    // Samples at 0, 0.5, 1, 1.5 and 2 s; the fifth is back at one full stop.
    std::vector<std::string> shown{b.text->text};
    for (int i = 0; i < 4; ++i) {
        b.Step(0.5f);
        shown.push_back(b.text->text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Loading.", "Loading..", "Loading...", "Loading....", "Loading."}));
}

TEST(PopupText, CloseHidesItBelowItsSiblingsAndStopsTheCycle) {
    Busy b;
    b.busy->Open();
    b.Step(0.5f);
    b.busy->Close();
    EXPECT_FALSE(b.object->activeSelf());
    EXPECT_EQ(b.object->transform().GetSiblingIndex(), 0);
    const std::string frozen = b.text->text;
    b.Step(1.5f);
    EXPECT_EQ(b.text->text, frozen);
}

}  // namespace
}  // namespace GameMain::Runtime::test
