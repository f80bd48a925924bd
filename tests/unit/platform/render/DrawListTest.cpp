/*
 * Builds small scenes, steps them, and inspects the draw list that the render system leaves
 * behind: passes, meshes, blob shadows, occluders, outlines and canvases. Nothing is judged by
 * pixels; meshes are recognised by the id of their MeshRenderer. The list describes the last frame
 * stepped, so each change to a scene needs another Step before it shows. The visibility tests
 * watch a component's callback instead, and the Renderer2D tests queue their canvases before the
 * step that consumes them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "RenderFixture.h"
#include "platform/render/Highlighter.h"

namespace eng {

TEST(DrawList, CamerasDrawInDepthOrderAndOnlyTheLayersOfTheirMask) {
    RenderFixture f;
    // Both boxes stand in the same place, so only their layers, 8 and 5, can decide which camera
    // draws them. The ui camera is made first but has the greater depth, so creation order would
    // give the wrong passes.
    SceneObject* item = MakeBox("item", {0, 0, 5}, 8);
    SceneObject* ui = MakeBox("panel", {0, 0, 5}, 5);
    Camera* uiCamera = MakeCamera("ui", {0, 0, 0}, true);
    uiCamera->SetDepth(1);
    uiCamera->SetCullingMask(1u << 5);
    uiCamera->SetClearFlags(CameraClearFlags::Depth);
    Camera* main = MakeCamera("main", {0, 0, 0});
    main->SetDepth(-1);
    main->SetCullingMask(~(1u << 5));
    f.Step();

    const DrawList& list = f.render->lastDrawList();
    ASSERT_EQ(list.passes.size(), 2u);
    EXPECT_EQ(list.passes[0].camera, main);
    EXPECT_EQ(list.passes[1].camera, uiCamera);
    EXPECT_EQ(f.MeshesInPass(0), std::vector<uint64_t>{item->GetComponent<MeshRenderer>()->id()});
    EXPECT_EQ(f.MeshesInPass(1), std::vector<uint64_t>{ui->GetComponent<MeshRenderer>()->id()});
}

TEST(DrawList, DisabledRenderersAndObjectsOutsideTheViewAreNotDrawn) {
    RenderFixture f;
    MakeCamera("main", {0, 0, 0});
    SceneObject* seen = MakeBox("seen", {0, 0, 5});
    MakeBox("behind", {0, 0, -5});
    MakeBox("far side", {200, 0, 5});
    // This box would be in view; only its disabled renderer keeps it out of the pass.
    SceneObject* off = MakeBox("off", {0.5f, 0, 6});
    off->GetComponent<MeshRenderer>()->SetEnabled(false);
    f.Step();
    EXPECT_EQ(f.MeshesInPass(0), std::vector<uint64_t>{seen->GetComponent<MeshRenderer>()->id()});
}

TEST(DrawList, MeshesAreSortedFrontToBack) {
    RenderFixture f;
    MakeCamera("main", {0, 0, 0});
    // The far box is made first, so the order of creation would fail the check.
    SceneObject* far = MakeBox("far", {0, 0, 9});
    SceneObject* near = MakeBox("near", {0, 0, 3});
    f.Step();
    EXPECT_EQ(f.MeshesInPass(0), (std::vector<uint64_t>{near->GetComponent<MeshRenderer>()->id(),
                                                         far->GetComponent<MeshRenderer>()->id()}));
}

TEST(DrawList, AnItemAboveAFlatFloorCastsOneSoftShadowOnItAwayFromTheLight) {
    RenderFixture f;
    Camera* camera = MakeCamera("main", {0, 8, -6});
    camera->transform().SetEulerAngles({50, 0, 0});
    // The floor is 0.02 thick and centred at -0.01, which puts its top at y = 0, where the shadow
    // is expected. The item is centred at 0.6 with a half-size of 0.5, so it hovers 0.1 above it.
    MakeBox("floor", {0, -0.01f, 0}, 0, {10, 0.02f, 10});
    SceneObject* item = MakeBox("item", {1, 0.6f, 1});
    f.Step();
    const DrawList& list = f.render->lastDrawList();
    ASSERT_EQ(list.shadows.size(), 1u);
    EXPECT_EQ(list.shadows[0].casterId, item->GetComponent<MeshRenderer>()->id());
    EXPECT_NEAR(list.shadows[0].center.y, 0.0f, 0.01f);
    // The key light comes from the upper left: the shadow falls right and towards the viewer,
    // still under the item's half-size of 0.5.
    EXPECT_GT(list.shadows[0].center.x, 1.05f);
    EXPECT_LT(list.shadows[0].center.x, 1.5f);
    EXPECT_LT(list.shadows[0].center.z, 1.0f);
    EXPECT_GT(list.shadows[0].opacity, 0.0f);
}

// The occluders of the mesh drawn for `object`, as their centres.
std::vector<Vec3> OccluderCentres(const DrawList& list, const SceneObject* object) {
    std::vector<Vec3> out;
    for (const MeshDraw& d : list.meshes) {
        if (d.rendererId != object->GetComponent<MeshRenderer>()->id()) continue;
        // A mesh holds a range into occluderRefs, and each entry there is an index into occluders:
        // first 4 and count 2 would read refs 4 and 5. The order of the refs is kept, because the
        // tests compare it.
        for (uint32_t k = 0; k < d.occluders.count; ++k) out.push_back(list.occluders[list.occluderRefs[d.occluders.first + k]].center);
    }
    return out;
}

TEST(DrawList, AnItemIsShadedByTheItemsCloseToItOnItsLayerOnly) {
    RenderFixture f;
    Camera* camera = MakeCamera("main", {0, 8, -6});
    camera->transform().SetEulerAngles({50, 0, 0});
    SceneObject* floor = MakeBox("floor", {0, -0.01f, 0}, 0, {10, 0.02f, 10});
    // The boxes around this one each test one rule: one touches it, one is too far off, one is on
    // layer 3, and one sits right on top but casts no shadows.
    SceneObject* a = MakeBox("a", {0, 0.5f, 0});
    MakeBox("touching", {1.0f, 0.5f, 0});
    MakeBox("far", {3.5f, 0.5f, 0});
    MakeBox("other layer", {0, 0.5f, 1.0f}, 3);
    MakeBox("casts nothing", {0, 1.5f, 0})->GetComponent<MeshRenderer>()->SetCastShadows(false);
    // Longer along world z after the turn: its surface lies 1 from its centre that way.
    SceneObject* turned = MakeBox("turned", {-1.6f, 0.5f, 0}, 0, {2, 1, 1});
    turned->transform().SetEulerAngles({0, 90, 0});
    f.Step();
    const DrawList& list = f.render->lastDrawList();
    // Nearest surface first; the turned one is judged by its longest radius.
    EXPECT_EQ(OccluderCentres(list, a), (std::vector<Vec3>{{1.0f, 0.5f, 0}, {-1.6f, 0.5f, 0}}));
    // Closeness is judged for each pair: the touching box is 2.6 away from the turned one, centre
    // to centre, while a is only 1.6 away.
    EXPECT_EQ(OccluderCentres(list, turned), (std::vector<Vec3>{{0, 0.5f, 0}}));
    EXPECT_TRUE(OccluderCentres(list, floor).empty()) << "the floor takes the blob shadows instead";

    for (const MeshDraw& d : list.meshes)
        for (uint32_t k = 0; k < d.occluders.count; ++k) {
            const OccluderDraw& o = list.occluders[list.occluderRefs[d.occluders.first + k]];
            if (glm::distance(o.center, turned->transform().position()) > 1e-4f) continue;
            // toUnit carries an offset from the occluder's centre into a space where its surface
            // lies at length 1. The box has half-sizes 1, 0.5 and 0.5, and the turn lays the long
            // one along world z, so 1.0 along z and 0.5 along x must both give 1. If the turn were
            // ignored they would give 2 and 0.5.
            EXPECT_NEAR(glm::length(o.toUnit * Vec3(0, 0, 1.0f)), 1.0f, 1e-4f);
            EXPECT_NEAR(glm::length(o.toUnit * Vec3(0.5f, 0, 0)), 1.0f, 1e-4f);
        }
}

TEST(DrawList, AnItemInACrowdIsShadedByItsNearestNeighboursNearestFirst) {
    RenderFixture f;
    Camera* camera = MakeCamera("main", {0, 8, -6});
    camera->transform().SetEulerAngles({50, 0, 0});
    SceneObject* middle = MakeBox("middle", {0, 0.5f, 0});
    std::vector<Vec3> ring;
    for (int i = 0; i < kMaxOccluders + 3; ++i) {
        // Each box stands 0.05 farther out than the one before, at 1.0, 1.05, 1.1 and so on, so
        // the ring's own order is the expected order and its last three boxes must be dropped. The
        // angle spreads them around the middle.
        const float angle = float(i) * 0.7f, distance = 1.0f + 0.05f * float(i);
        ring.push_back({distance * std::cos(angle), 0.5f, distance * std::sin(angle)});
        MakeBox("ring", ring.back());
    }
    f.Step();
    const std::vector<Vec3> near = OccluderCentres(f.render->lastDrawList(), middle);
    // This has to stop the test on a mismatch, since the loop below indexes near up to
    // kMaxOccluders.
    ASSERT_EQ(near.size(), size_t(kMaxOccluders));
    for (int i = 0; i < kMaxOccluders; ++i) EXPECT_NEAR(glm::distance(near[size_t(i)], ring[size_t(i)]), 0.0f, 1e-4f) << i;
}

TEST(DrawList, ANeighbourThatArrivesShadesWithinAFewFramesAndOneThatLeavesAtOnce) {
    RenderFixture f;
    Camera* camera = MakeCamera("main", {0, 8, -6});
    camera->transform().SetEulerAngles({50, 0, 0});
    SceneObject* a = MakeBox("a", {0, 0.5f, 0});
    SceneObject* b = MakeBox("b", {4.0f, 0.5f, 0});
    f.Step();
    EXPECT_TRUE(OccluderCentres(f.render->lastDrawList(), a).empty());
    b->transform().SetPosition({1.0f, 0.5f, 0});
    // A new neighbour may take some frames to appear, so the list is read only after four.
    for (int frame = 0; frame < 4; ++frame) f.Step();
    EXPECT_EQ(OccluderCentres(f.render->lastDrawList(), a), (std::vector<Vec3>{{1.0f, 0.5f, 0}}));
    // A neighbour already in the list gets a single frame here: its new position must show at
    // once, without another wait.
    b->transform().SetPosition({1.1f, 0.5f, 0});
    f.Step();
    EXPECT_EQ(OccluderCentres(f.render->lastDrawList(), a), (std::vector<Vec3>{{1.1f, 0.5f, 0}})) << "where it is now";
    b->SetActive(false);
    f.Step();
    EXPECT_TRUE(OccluderCentres(f.render->lastDrawList(), a).empty());
}

TEST(Highlighter, OnOffAndFadeOut) {
    RenderFixture f;
    MakeCamera("main", {0, 0, 0});
    SceneObject* item = MakeBox("item", {0, 0, 5});
    Highlighter* h = item->AddComponent<Highlighter>();
    f.Step();
    EXPECT_TRUE(f.render->lastDrawList().outlines.empty());

    h->On(Color{0, 1, 0, 1});
    f.Step();
    ASSERT_EQ(f.render->lastDrawList().outlines.size(), 1u);
    EXPECT_EQ(f.render->lastDrawList().outlines[0].color, (Color{0, 1, 0, 1}));

    h->Off();
    f.Step();
    EXPECT_TRUE(f.render->lastDrawList().outlines.empty());

    h->On(Highlighter::DefaultColor());
    h->FadeOut(0.2f);
    // Six frames make 0.1 s, so a step is a sixtieth of a second, and half of the 0.2 s fade
    // leaves an alpha near 0.5.
    f.Step(6);  // 0.1 s: half way
    ASSERT_EQ(f.render->lastDrawList().outlines.size(), 1u);
    EXPECT_NEAR(f.render->lastDrawList().outlines[0].color.a, 0.5f, 0.05f);
    // Thirteen frames are about 0.217 s, just past the end of the fade, which must also switch the
    // highlight off.
    f.Step(7);
    EXPECT_FALSE(h->isOn());
    EXPECT_TRUE(f.render->lastDrawList().outlines.empty());
}

// Counts the callbacks it receives, so a test can tell one call from none or from a repeated one.
class CountsInvisible : public Component {
public:
    int calls = 0;
    void OnBecameInvisible() override { ++calls; }
};

TEST(Visibility, OnBecameInvisibleRunsOnceWhenTheRendererLeavesEveryCamera) {
    RenderFixture f;
    MakeCamera("a", {0, 0, 0});
    Camera* b = MakeCamera("b", {50, 0, 0});
    SceneObject* item = MakeBox("item", {0, 0, 5});
    auto* counter = item->AddComponent<CountsInvisible>();
    f.Step();
    EXPECT_TRUE(item->GetComponent<MeshRenderer>()->isVisible());

    item->transform().SetPosition({50, 0, 5});  // out of a, into b
    f.Step();
    // The item left one camera and entered another within the same frame, so it never went unseen
    // and must not be told otherwise.
    EXPECT_EQ(counter->calls, 0);

    b->SetEnabled(false);  // now seen by none
    // Three frames rather than one: a callback repeated on every unseen frame would bring the
    // count to 3.
    f.Step(3);
    EXPECT_EQ(counter->calls, 1);
    EXPECT_FALSE(item->GetComponent<MeshRenderer>()->isVisible());
}

TEST(Visibility, AnObjectThatWasNeverSeenIsNotToldItBecameInvisible) {
    RenderFixture f;
    MakeCamera("a", {0, 0, 0});
    // Behind the camera from the start, so there is no change from visible to invisible to report.
    SceneObject* item = MakeBox("item", {0, 0, -5});
    auto* counter = item->AddComponent<CountsInvisible>();
    f.Step(3);
    EXPECT_EQ(counter->calls, 0);
}

TEST(Renderer2D, CanvasesDrawAfterTheirCamerasPassBySortingOrderAndOrphansLast) {
    RenderFixture f;
    Camera* camera = MakeCamera("ui", {0, 0, 0}, true);
    // One triangle is enough, as the test looks only at which canvases are listed and in what
    // order.
    const Vertex2D quad[3] = {{{0, 0}, {0, 0}, Color::White()}, {{10, 0}, {1, 0}, Color::White()},
                              {{0, 10}, {0, 1}, Color::White()}};
    const uint32_t tri[3] = {0, 1, 2};
    Renderer2D& ui = f.render->ui();
    // Canvases are numbered in the order they are begun: 0 with sorting order 5, 1 with sorting
    // order 1, and 2 without a camera. The camera's pass must therefore list 1 before 0, and 2
    // gets a last pass whose camera is null.
    ui.BeginCanvas(camera, 5);
    ui.Draw(nullptr, quad, tri);
    ui.BeginCanvas(camera, 1);
    ui.Draw(nullptr, quad, tri);
    ui.BeginCanvas(nullptr, 0);
    ui.Draw(nullptr, quad, tri);
    ui.EndCanvas();
    f.Step();
    const DrawList& list = f.render->lastDrawList();
    ASSERT_EQ(list.passes.size(), 2u);
    auto order = [&](size_t pass) {
        std::vector<uint32_t> out;
        for (const CanvasDraw& c : list.passes[pass].canvases) out.push_back(c.canvas);
        return out;
    };
    EXPECT_EQ(order(0), (std::vector<uint32_t>{1, 0}));
    EXPECT_EQ(list.passes[1].camera, nullptr);
    EXPECT_EQ(order(1), (std::vector<uint32_t>{2}));
    EXPECT_TRUE(ui.canvases().empty()) << "the queue is emptied after each frame";
}

TEST(Renderer2D, ACameraCanvasCarriesTheDepthOfItsPlaneAndAnOverlayNone) {
    struct Case {
        const char* name;
        bool orthographic;
        float planeDistance;
        float depth;  // from the clip-volume formulas for near 0.3, far 1000
    };
    const float n = 0.3f, fa = 1000.0f;
    // At distance 10 the perspective formula gives about 1.0006 - 0.0600 = 0.9406, and the
    // orthographic one at 13 gives about -0.9746. Planes outside the clip range are held at 1 or
    // -1. The one behind the camera is a case of its own: at -4 the formula yields about 1.15,
    // which clamping alone would turn into 1, the far end, and not the expected -1.
    const Case cases[] = {
        {"perspective", false, 10.0f, (fa + n) / (fa - n) - 2.0f * fa * n / ((fa - n) * 10.0f)},
        {"orthographic", true, 13.0f, 2.0f * (13.0f - n) / (fa - n) - 1.0f},
        {"past the far plane", false, 5000.0f, 1.0f},
        {"before the near plane", false, 0.1f, -1.0f},
        {"behind the camera", false, -4.0f, -1.0f},
    };
    const Vertex2D quad[3] = {{{0, 0}, {0, 0}, Color::White()}, {{10, 0}, {1, 0}, Color::White()},
                              {{0, 10}, {0, 1}, Color::White()}};
    const uint32_t tri[3] = {0, 1, 2};
    for (const Case& c : cases) {
        RenderFixture f;
        Camera* camera = MakeCamera("main", {0, 0, 0}, c.orthographic);
        // The camera must have the same near and far distances that the expected depths were
        // worked out from.
        camera->SetClipPlanes(n, fa);
        Renderer2D& ui = f.render->ui();
        ui.BeginCanvas(camera, 0, c.planeDistance);
        ui.Draw(nullptr, quad, tri);
        ui.BeginCanvas(camera, 1);  // no plane: over the whole pass as before
        ui.Draw(nullptr, quad, tri);
        ui.BeginCanvas(nullptr, 0, 10.0f);  // a plane means nothing without a camera
        ui.Draw(nullptr, quad, tri);
        ui.EndCanvas();
        f.Step();
        const DrawList& list = f.render->lastDrawList();
        ASSERT_EQ(list.passes.size(), 2u) << c.name;
        ASSERT_EQ(list.passes[0].canvases.size(), 2u) << c.name;
        // The canvas with the plane has sorting order 0 and the one without has 1, so they stand
        // at these places in the pass.
        const CanvasDraw& planed = list.passes[0].canvases[0];
        EXPECT_TRUE(planed.depthTested) << c.name;
        EXPECT_NEAR(planed.depth, c.depth, 1e-5f) << c.name;
        EXPECT_FALSE(list.passes[0].canvases[1].depthTested) << c.name;
        ASSERT_EQ(list.passes[1].canvases.size(), 1u) << c.name;
        EXPECT_FALSE(list.passes[1].canvases[0].depthTested) << c.name;
    }
}

}  // namespace eng
