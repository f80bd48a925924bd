// A page of text longer than its window scrolls under a finger from its first line to its last.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollRect.h"

namespace ui_test {
namespace {

// Drives a scroll area with an injected finger, frame by frame, and checks how far its content has
// moved. MakePage builds the window and column, and Drag turns a gesture into a press, evenly
// spaced moves and a release, each running one frame. The first test switches inertia off to check
// exact distances and both limits; the second leaves it on and watches the glide after release.
struct Page {
    ScrollRect* scroll;
    RectTransform* viewport;
    RectTransform* content;
};

// A 600 x 800 window over a 600 x 2000 column, on a 1080 x 1920 screen (one pixel a unit).
Page MakePage(UiFixture& ui) {
    RectTransform* viewport = UiFixture::Element(ui.canvasObject->transform(), "Viewport", {0.5f, 0.5f}, {0.5f, 0.5f},
                                                 {0.5f, 0.5f}, {0, 0}, {600, 800});
    viewport->gameObject()->AddComponent<Image>();
    viewport->gameObject()->AddComponent<RectMask>();
    // Anchored across the window's top edge with its pivot there, so the column is 600 wide and
    // starts showing its first line.
    RectTransform* content = UiFixture::Element(viewport->transform(), "Content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 2000});
    ScrollRect* scroll = viewport->gameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    ui.Frame();
    return {scroll, viewport, content};
}

void Drag(UiFixture& ui, Vec2 from, Vec2 to, int steps) {
    ui.Press(from);
    // Counts from 1 so the first move already leaves the press point and the last lands on `to`;
    // the release there adds no travel.
    for (int i = 1; i <= steps; ++i) ui.MoveTo(from + (to - from) * (static_cast<float>(i) / steps));
    ui.Release(to);
}

TEST(ScrollRect, DraggingUpBringsTheRestIntoViewAndStopsAtEitherEnd) {
    UiFixture ui;
    Page page = MakePage(ui);
    page.scroll->inertia = false;
    // 2000 of content less the 800 window.
    EXPECT_FLOAT_EQ(page.scroll->maxScroll(), 1200);
    Drag(ui, {540, 700}, {540, 1000}, 6);
    EXPECT_NEAR(page.scroll->scroll(), 300, 1.0f) << "the content follows the finger";
    // Eight drags of 700 ask for 5600, far beyond the 900 left, so only the limit can give exactly
    // 1200.
    for (int i = 0; i < 8; ++i) Drag(ui, {540, 600}, {540, 1300}, 7);
    EXPECT_FLOAT_EQ(page.scroll->scroll(), 1200) << "the last line stops at the window's bottom";
    EXPECT_NEAR(UiFixture::ScreenRect(*page.content).yMin(), UiFixture::ScreenRect(*page.viewport).yMin(), 0.01f);
    for (int i = 0; i < 8; ++i) Drag(ui, {540, 1300}, {540, 600}, 7);
    EXPECT_FLOAT_EQ(page.scroll->scroll(), 0) << "and the first line at its top";
    EXPECT_NEAR(UiFixture::ScreenRect(*page.content).yMax(), UiFixture::ScreenRect(*page.viewport).yMax(), 0.01f);
}

TEST(ScrollRect, AFlickGlidesOnAndSlowsToAStop) {
    UiFixture ui;
    Page page = MakePage(ui);
    Drag(ui, {540, 700}, {540, 900}, 2);
    const float released = page.scroll->scroll();
    ui.Frame();
    const float afterOne = page.scroll->scroll();
    EXPECT_GT(afterOne, released);
    // Ten seconds at 60 frames a second.
    for (int i = 0; i < 600; ++i) ui.Frame();
    const float settled = page.scroll->scroll();
    ui.Frame();
    EXPECT_FLOAT_EQ(page.scroll->scroll(), settled) << "it has stopped";
    EXPECT_LE(settled, page.scroll->maxScroll());
}

}  // namespace
}  // namespace ui_test
