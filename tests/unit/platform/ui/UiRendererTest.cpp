// What the UI renderer submits: each graphic where its own transform chain puts it on screen.
#include "platform/ui/UiRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "UiFixture.h"
#include "platform/core/Math.h"
#include "platform/render/Renderer2D.h"

namespace ui_test {
namespace {

// The submitted vertices of draw `n` (one simple image is one draw of four vertices).
Rect SubmittedBounds(const Renderer2D& queue, size_t n) {
    Vec2 lo{1e30f}, hi{-1e30f};
    for (size_t i = 4 * n; i < 4 * n + 4; ++i) {
        lo = glm::min(lo, queue.vertices()[i].position);
        hi = glm::max(hi, queue.vertices()[i].position);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The screen box around an element's world corners.
Rect ExpectedBounds(RectTransform& rt, Canvas& root) {
    Vec3 c[4];
    rt.GetWorldCorners(c);
    Vec2 lo{1e30f}, hi{-1e30f};
    for (const Vec3& w : c) {
        lo = glm::min(lo, root.WorldToScreen(w));
        hi = glm::max(hi, root.WorldToScreen(w));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

TEST(UiRenderer, GraphicsInSiblingBranchesOfDifferentDepthsEachTakeTheirOwnChain) {
    UiFixture ui;
    Transform& root = ui.canvasObject->transform();
    // A turned and scaled branch two levels deep, then a shallow one moved elsewhere: the second
    // and third images share only part of the chain before them.
    RectTransform* a = UiFixture::Element(root, "A", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-200, 300}, {300, 300});
    a->transform().SetLocalEulerAngles({0, 0, 30});
    a->transform().SetLocalScale({1.5f, 1.5f, 1});
    std::vector<RectTransform*> images;
    images.push_back(UiFixture::Element(a->transform(), "A1", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 0}, {100, 60}));
    RectTransform* a2 = UiFixture::Element(a->transform(), "A2", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -120}, {200, 200});
    a2->transform().SetLocalEulerAngles({0, 0, -75});
    images.push_back(UiFixture::Element(a2->transform(), "A21", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, 40}, {80, 20}));
    RectTransform* b = UiFixture::Element(root, "B", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {250, -400}, {300, 300});
    b->transform().SetLocalScale({0.5f, 2.0f, 1});
    images.push_back(UiFixture::Element(b->transform(), "B1", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-20, 10}, {120, 90}));
    for (RectTransform* rt : images) rt->gameObject()->AddComponent<Image>();

    Renderer2D queue;
    UiRenderer renderer(&queue);
    for (int frame = 0; frame < 2; ++frame) {
        queue.Clear();
        renderer.AfterLateUpdate();
        ASSERT_EQ(queue.vertices().size(), 4 * images.size());
        for (size_t i = 0; i < images.size(); ++i) {
            SCOPED_TRACE(images[i]->gameObject()->name());
            const Rect got = SubmittedBounds(queue, i), want = ExpectedBounds(*images[i], *ui.canvas);
            EXPECT_NEAR(got.x, want.x, 0.01f);
            EXPECT_NEAR(got.y, want.y, 0.01f);
            EXPECT_NEAR(got.width, want.width, 0.01f);
            EXPECT_NEAR(got.height, want.height, 0.01f);
        }
        a->transform().SetLocalEulerAngles({0, 0, 10});  // the next frame sees the branch moved
    }
}

TEST(RootCanvasList, RootsSortByLayerThenOrderAndKeepSceneOrderAmongEquals) {
    UiFixture ui;  // "Canvas", order 0
    Canvas* a = ui.MakeCanvas("A", 2);
    Canvas* b = ui.MakeCanvas("B", 0);
    Canvas* onTop = ui.MakeCanvas("OnTop", -5);
    onTop->sortingLayerName = "UI";
    Canvas* c = ui.MakeCanvas("C", 2);
    ui.MakeCanvas("Off", 1)->gameObject()->SetActive(false);
    ui.MakeCanvas("Disabled", 1)->SetEnabled(false);
    // A nested canvas is part of its parent's list unless it sorts on its own.
    SceneObject* nested = SceneObject::Create("Nested", &a->transform());
    nested->AddComponent<RectTransform>();
    nested->AddComponent<Canvas>()->sortingOrder = -9;
    const std::vector<Canvas*> want = {ui.canvas, b, a, c, onTop};

    RootCanvasList list;
    EXPECT_EQ(list.Collect(), want);
    EXPECT_EQ(list.Collect(), want);  // collecting again starts afresh
    EXPECT_EQ(Canvas::SortedRootCanvases(), want);
    c->transform().SetAsFirstSibling();
    EXPECT_EQ(list.Collect(), (std::vector<Canvas*>{ui.canvas, b, c, a, onTop}));
}

}  // namespace
}  // namespace ui_test
