// Acting like a finger through the drive protocol, on the UI demo panel.
#include "GameProcess.h"

#include <gtest/gtest.h>

namespace e2e {
namespace {

using nlohmann::json;

TEST(DriveUi, ListsTheActiveElementsWithTextsAndUsableFlags) {
    TempDir dir;
    GameProcess game(dir.path(), {"--demo", "ui"});
    json ui = game.Send({{"cmd", "ui"}, {"path", "UiDemo/Panel"}});
    ASSERT_EQ(ui["ok"], true) << ui.dump();
    bool sawNext = false, sawButton = false;
    // The flags gather over the whole list, so the order of elements does not matter. An element
    // without a text or a usable entry falls back to a default and counts for neither.
    for (const json& e : ui["elements"]) {
        sawNext |= e.value("text", "") == "Next";
        sawButton |= e.value("usable", false);
    }
    EXPECT_TRUE(sawNext);
    EXPECT_TRUE(sawButton);
}

TEST(DriveUi, ClickSaysWhyAnElementCannotBeClicked) {
    TempDir dir;
    GameProcess game(dir.path(), {"--demo", "ui"});
    game.Send({{"cmd", "tick"}, {"frames", 2}});
    struct Case {
        const char* path;
        const char* errorPart;
    };
    // The two refusals must be told apart: a path that leads nowhere is repeated in the message,
    // while the other element is refused as not clickable.
    const Case cases[] = {
        {"UiDemo/Panel/Nothing", "no element at UiDemo/Panel/Nothing"},
        {"UiDemo/Panel/Body", "not clickable"},
    };
    for (const Case& c : cases) {
        json answer = game.Send({{"cmd", "click"}, {"path", c.path}});
        EXPECT_EQ(answer["ok"], false) << c.path;
        EXPECT_NE(answer.value("error", "").find(c.errorPart), std::string::npos) << answer.dump();
    }
    // After both refusals the same game still accepts a click on the button.
    json click = game.Send({{"cmd", "click"}, {"path", "UiDemo/Panel/Button"}});
    EXPECT_EQ(click["ok"], true) << click.dump();
}

TEST(DriveUi, ScreenshotWithoutPixelsFailsWithAReason) {
    TempDir dir;
    GameProcess game(dir.path());
    // GameProcess passes --headless on every start, which is why there are no pixels here. The
    // path lies in the temporary folder, so nothing would be left behind.
    json answer = game.Send({{"cmd", "screenshot"}, {"path", dir.path() + "/x.png"}});
    EXPECT_EQ(answer["ok"], false);
    EXPECT_NE(answer.value("error", "").find("screenshot"), std::string::npos);
}

}  // namespace
}  // namespace e2e
