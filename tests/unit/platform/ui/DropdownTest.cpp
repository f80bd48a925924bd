/*
 * Works a drop-down by simulated taps and checks its value, its caption and the changes it
 * reports. The fixture builds the control on a canvas and records every notified value in order,
 * so a test can tell a silent change from a reported one. Tests open the list with a tap on the
 * control, then ask Row where an option lies and tap there. Screen y grows upwards.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"

namespace ui_test {
namespace {

// A 600 x 100 drop-down in the middle of a 1080 x 1920 canvas, with a caption and three options.
struct DropdownFixture : UiFixture {
    Dropdown* dropdown = nullptr;
    Text* caption = nullptr;
    std::vector<int> changes;

    explicit DropdownFixture(Vec2 pos = {0, 0}) {
        RectTransform* rt = Element(canvasObject->transform(), "Language", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                    pos, {600, 100});
        rt->gameObject()->AddComponent<Image>();
        caption = Element(rt->transform(), "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
                      ->gameObject()
                      ->AddComponent<Text>();
        // Keeps the caption from catching the pointer, so a tap on the text lands on the control's
        // own Image.
        caption->raycastTarget = false;
        dropdown = rt->gameObject()->AddComponent<Dropdown>();
        dropdown->captionText = caption;
        dropdown->itemHeight = 100;
        dropdown->AddOptions({"中文", "English", "日本語"});
        // Added after the options, so changes holds only what happens from here on. The listener
        // captures this, so the fixture must stay where it was built.
        dropdown->onValueChanged.AddListener([this](int v) { changes.push_back(v); });
        Frame();
    }
    void Tap(Vec2 p) {
        Press(p);
        Release(p);
    }
    // Screen centre of row i of the open list.
    Vec2 Row(int i) {
        // Works only while the list is open and i is an existing option; otherwise there is no row
        // to look up.
        auto* row = dropdown->listObject()->transform().Find("Rows/Item " + std::to_string(i));
        return ScreenRect(*row->gameObject()->GetComponent<RectTransform>()).center();
    }
};

TEST(Dropdown, ATapOpensTheListAndATapOnAnOptionSelectsItOnce) {
    DropdownFixture f;
    EXPECT_EQ(f.caption->text, "中文");
    f.Tap({540, 960});
    ASSERT_TRUE(f.dropdown->IsExpanded());
    const Vec2 second = f.Row(2);
    EXPECT_LT(second.y, 960 - 50);  // below the control
    f.Tap(second);
    EXPECT_FALSE(f.dropdown->IsExpanded());
    EXPECT_EQ(f.dropdown->value(), 2);
    EXPECT_EQ(f.caption->text, "日本語");
    EXPECT_EQ(f.changes, std::vector<int>{2});

    // Picking the option already selected changes nothing and tells nobody.
    f.Tap({540, 960});
    f.Tap(f.Row(2));
    EXPECT_EQ(f.changes, std::vector<int>{2});
}

TEST(Dropdown, ATapBesideTheOpenListClosesItUnchanged) {
    DropdownFixture f;
    f.Tap({540, 960});
    // The control spans x from 240 to 840 and its list hangs below it, so this point is outside
    // both.
    f.Tap({100, 1800});
    EXPECT_FALSE(f.dropdown->IsExpanded());
    EXPECT_EQ(f.dropdown->value(), 0);
    EXPECT_TRUE(f.changes.empty());
    f.Frame();  // the list is gone from the scene at the end of the frame
    EXPECT_EQ(SceneObject::Find("Canvas/Dropdown List"), nullptr);
}

TEST(Dropdown, NearTheBottomOfTheScreenTheListOpensUpwards) {
    // The control's centre is at 960 - 850 = 110 and its lower edge at 60. Three rows of 100
    // cannot fit below that, so row 0 must lie above the upper edge at 160.
    DropdownFixture f({0, -850});
    f.Tap({540, 110});
    ASSERT_TRUE(f.dropdown->IsExpanded());
    EXPECT_GT(f.Row(0).y, 110 + 50);
    f.Tap(f.Row(1));
    EXPECT_EQ(f.dropdown->value(), 1);
}

TEST(Dropdown, ValuesAreClampedToTheOptionsAndAnUnusableControlStaysShut) {
    DropdownFixture f;
    f.dropdown->SetValue(7);
    EXPECT_EQ(f.dropdown->value(), 2);
    // Clamps to 0 like SetValue would but tells no listener, so changes still holds just the 2
    // from the call before.
    f.dropdown->SetValueWithoutNotify(-3);
    EXPECT_EQ(f.dropdown->value(), 0);
    EXPECT_EQ(f.changes, std::vector<int>{2});
    f.dropdown->ClearOptions();
    EXPECT_EQ(f.caption->text, "");

    f.dropdown->interactable = false;
    f.Tap({540, 960});
    EXPECT_FALSE(f.dropdown->IsExpanded());
}

TEST(Dropdown, HidingTheControlTakesItsListAway) {
    DropdownFixture f;
    f.Tap({540, 960});
    ASSERT_TRUE(f.dropdown->IsExpanded());
    // No frame is run after this: the list must close at once, not at the next update.
    f.dropdown->gameObject()->SetActive(false);
    EXPECT_FALSE(f.dropdown->IsExpanded());
}

}  // namespace
}  // namespace ui_test
