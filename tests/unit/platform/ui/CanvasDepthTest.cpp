// A camera canvas sits at its plane: nearer meshes show over its opaque picture, farther ones not.
#include <gtest/gtest.h>

#include <array>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/mesh/MeshBuilder.h"
#include "platform/render/Camera.h"
#include "platform/render/GlesRenderDevice.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRenderer.h"

namespace eng {
namespace {

// Opens one hidden window on the first call and hands the same one to later callers. The static
// keeps ownership, so callers must not delete the pointer. On failure it returns null and puts the
// reason in why; the text is static as well, so later calls, which do not try again, still report
// it.
Window* SharedWindow(std::string& why) {
    static std::string error;
    static std::unique_ptr<Window> window = [] {
        Window::ChooseHeadlessVideoDriver();
        WindowOptions options;
        options.hidden = true;
        options.vsync = false;
        return Window::Open(options, error);
    }();
    why = error;
    return window.get();
}

SceneObject* RedBox(const char* name, Vec3 position) {
    MeshBuilder builder;
    MeshPart part;
    part.type = PartType::Box;
    std::string error;
    builder.Add(part, error);
    SceneObject* o = SceneObject::Create(name);
    o->transform().SetPosition(position);
    o->AddComponent<MeshFilter>()->SetSharedMesh(std::make_shared<Mesh>(builder.Take()));
    Material& m = o->AddComponent<MeshRenderer>()->material();
    m.SetColor(Color::FromHex("#FF0000"));
    // Unlit keeps the box's colour independent of lights, as the scene has none and the pixel test
    // looks for plain red.
    m.SetUnlit(1.0f);
    return o;
}

// A camera at the origin looking along +Z, a canvas of it at distance 10 covered by an opaque
// blue image, a box at 5 (left) and one at 15 (right).
struct DepthScene {
    World world;
    RenderSystem* render;
    Camera* camera = nullptr;
    SceneObject* nearBox = nullptr;
    SceneObject* farBox = nullptr;

    // Builds the scene in order of dependence: the render system takes over the device first,
    // because UiRenderer is handed the ui() of that system, and the camera exists before the
    // canvas that points to it. The width and height should be those of the surface drawn to,
    // since the pixel test turns world points into screen positions and uses them as indices into
    // the picture read back.
    DepthScene(std::unique_ptr<RenderDevice> device, int width, int height) {
        Screen::SetSize(width, height);
        render = world.AddSystem<RenderSystem>(std::move(device));
        world.AddSystem<UiRenderer>(&render->ui());
        SceneObject* cam = SceneObject::Create("main");
        camera = cam->AddComponent<Camera>();
        // Black has no red or blue in it, so either colour in a pixel has to come from a box or
        // from the image.
        camera->SetBackgroundColor(Color::Black());
        camera->SetMainCamera(true);

        SceneObject* root = SceneObject::Create("Canvas");
        root->AddComponent<RectTransform>();
        Canvas* canvas = root->AddComponent<Canvas>();
        canvas->renderMode = RenderMode::ScreenSpaceCamera;
        canvas->worldCamera = camera;
        // The plane lies between the boxes at 5 and 15, so one depth test has to show one box and
        // hide the other.
        canvas->planeDistance = 10;
        root->AddComponent<CanvasScaler>();
        SceneObject* bg = SceneObject::Create("BG", &root->transform());
        RectTransform* rt = bg->AddComponent<RectTransform>();
        // Anchors at opposite corners with a zero size delta stretch the image over the whole
        // canvas, whatever size the canvas gets.
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({1, 1});
        rt->SetSizeDelta({0, 0});
        bg->AddComponent<Image>()->color = Color::FromHex("#0000FF");

        // Seen from the origin the boxes lie at x/z of -0.6/5 = -0.12 and 2/15 = 0.13, on either
        // side of the centre, so the near box does not cover the middle of the far one.
        nearBox = RedBox("near", {-0.6f, 0, 5});
        farBox = RedBox("far", {2.0f, 0, 15});
    }
    void Step() { world.StepFrames(2, 1.0f / 60.0f); }
};

}  // namespace

TEST(CanvasDepth, ACameraCanvasIsDrawnAtItsPlaneDepthAndAnOverlayOverEverything) {
    // No picture is needed here: the test reads the draw list that the render system keeps, so the
    // null device is enough and no window is opened.
    DepthScene s(std::make_unique<NullRenderDevice>(), 540, 960);
    SceneObject* overlayRoot = SceneObject::Create("Overlay");
    overlayRoot->AddComponent<RectTransform>();
    overlayRoot->AddComponent<Canvas>()->renderMode = RenderMode::ScreenSpaceOverlay;
    Image* dot = SceneObject::Create("Dot", &overlayRoot->transform())->AddComponent<Image>();
    dot->rectTransform()->SetSizeDelta({10, 10});
    s.Step();

    const DrawList& list = s.render->lastDrawList();
    // The camera's pass comes first and the overlay's second, so the overlay is drawn over the
    // finished camera picture. The overlay pass has no camera and its canvas skips the depth test.
    ASSERT_EQ(list.passes.size(), 2u);
    ASSERT_EQ(list.passes[0].canvases.size(), 1u);
    const CanvasDraw& planed = list.passes[0].canvases[0];
    EXPECT_TRUE(planed.depthTested);
    // The camera sits at the origin looking along +Z, so the plane's centre needs no view
    // transform. Projecting it and dividing by w gives the depth the canvas must carry.
    const Vec4 clip = s.camera->projectionMatrix() * Vec4(0, 0, 10, 1);
    EXPECT_NEAR(planed.depth, clip.z / clip.w, 1e-5f);
    ASSERT_EQ(list.passes[1].canvases.size(), 1u);
    EXPECT_EQ(list.passes[1].camera, nullptr);
    EXPECT_FALSE(list.passes[1].canvases[0].depthTested);
}

TEST(CanvasDepth, AMeshNearerThanThePlaneShowsOverTheCanvasAndAFartherOneDoesNot) {
    std::string why;
    Window* window = SharedWindow(why);
    // A machine that cannot open a window skips the test, but once there is a window, failing to
    // create the device on it counts as a failure.
    if (!window) GTEST_SKIP() << "no GL ES context: " << why;
    std::string error;
    std::unique_ptr<GlesRenderDevice> device = GlesRenderDevice::Create(*window, error);
    ASSERT_TRUE(device) << error;
    DepthScene s(std::move(device), window->drawableWidth(), window->drawableHeight());
    s.Step();

    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(s.render->device().ReadPixels(rgba, w, h));
    // Reads the colour at the place where a world point lands on the screen. The point must
    // project inside the picture, as the index is not checked.
    auto pixel = [&](Vec3 world) {
        const Vec3 p = s.camera->WorldToScreenPoint(world);
        // Screen y counts up from the bottom while the rows read back start at the top, so y is
        // flipped: with h = 960, y = 0 is row 959. A pixel takes four bytes, and alpha is left out
        // of the result.
        const int x = int(p.x), yTopDown = h - 1 - int(p.y);
        const uint8_t* px = &rgba[(size_t(yTopDown) * size_t(w) + size_t(x)) * 4];
        return std::array<int, 3>{px[0], px[1], px[2]};
    };
    const auto nearPx = pixel(s.nearBox->transform().position());
    const auto farPx = pixel(s.farBox->transform().position());
    // This point lies on the canvas plane, above both boxes, so it shows the image by itself and
    // proves that blue at the far box is not a matter of chance.
    const auto emptyPx = pixel({0, 3, 10});
    EXPECT_GT(nearPx[0], 200);
    EXPECT_LT(nearPx[2], 40) << "the near box is in front of the canvas";
    EXPECT_LT(farPx[0], 40);
    EXPECT_GT(farPx[2], 200) << "the far box is hidden behind the opaque image";
    EXPECT_GT(emptyPx[2], 200) << "the image covers the screen";
}

}  // namespace eng
