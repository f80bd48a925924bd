/*
 * Draws small scenes through the GL ES device and judges them either by the list of recorded draws
 * or by pixels read back from the frame. The GL tests share one hidden window and are skipped when
 * it can't be opened; each builds its own fixture, and so its own device, on that window. The
 * pixel tests first match the logical screen to the size being read, then step the fixture, then
 * read. Texture tests go through a picture of three bands that is painted, drawn over the whole
 * screen and sampled by row. The last test needs no GL, since it checks how the null device
 * refuses a screenshot.
 */
#include <gtest/gtest.h>

#include <array>

#include "RenderFixture.h"
#include "platform/render/GlesRenderDevice.h"
#include "platform/render/Highlighter.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Texture.h"
#include "platform/render/Window.h"

namespace eng {
namespace {

// One hidden window for every GL test; nullptr (and the reason) when no context can be made.
Window* SharedWindow(std::string& why) {
    // Both statics are set up on the first call only, and the error comes first because opening
    // the window writes to it. Later calls return the same window, or the same null and reason,
    // without trying again.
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

// Declares two variables in the caller's scope and may return from it through GTEST_SKIP, so it
// belongs once, at the top of a test body.
#define REQUIRE_GL(windowVar)                                              \
    std::string whyNoGl;                                                   \
    Window* windowVar = SharedWindow(whyNoGl);                             \
    if (!windowVar) GTEST_SKIP() << "no GL ES context: " << whyNoGl;

// A small scene with two cameras, layers, an outline, a shadow, particles and canvases.
void BuildScene(std::vector<SceneObject*>& keep) {
    Camera* main = MakeCamera("main", {0, 6, -6});
    main->transform().SetEulerAngles({45, 0, 0});
    main->SetMainCamera(true);
    Camera* ui = MakeCamera("ui", {100, 0, 0}, true);
    ui->SetDepth(1);
    ui->SetClearFlags(CameraClearFlags::Depth);
    // The two masks are complements: layer 5 goes to the ui camera alone and the rest to main, so
    // no box is drawn by both cameras.
    ui->SetCullingMask(1u << 5);
    main->SetCullingMask(~(1u << 5));
    keep.push_back(MakeBox("floor", {0, -0.01f, 0}, 0, {10, 0.02f, 10}));
    keep.push_back(MakeBox("a", {-1, 0.5f, 0}, 8));
    keep.push_back(MakeBox("b", {1, 0.5f, 1}, 8));
    keep.push_back(MakeBox("panel", {100, 0, 5}, 5));
    // Index 1 is box "a" only if the caller passed an empty vector.
    keep[1]->AddComponent<Highlighter>()->On(Highlighter::DefaultColor());
    SceneObject* puff = SceneObject::Create("puff");
    puff->transform().SetPosition({0, 1, 0});
    puff->AddComponent<ParticleSystem>()->Play();
}

// Queues two canvases for the next step, one seen by the last camera in the list and one with no
// camera. At least one camera must exist, because back() is taken unchecked.
void SubmitCanvases(Renderer2D& ui) {
    const Vertex2D tri[3] = {{{10, 10}, {0, 0}, Color::White()}, {{60, 10}, {1, 0}, Color::White()},
                             {{10, 60}, {0, 1}, Color::White()}};
    const uint32_t idx[3] = {0, 1, 2};
    ui.BeginCanvas(Camera::allCameras().back(), 0);
    ui.Draw(nullptr, tri, idx);
    ui.BeginCanvas(nullptr, 3);
    ui.Draw(nullptr, tri, idx);
    ui.EndCanvas();
}

}  // namespace

TEST(GlesBackend, IssuesTheSameDrawsAsTheNullBackendForAScene) {
    REQUIRE_GL(window);
    std::string error;
    std::vector<DrawRecord> gles, null;
    {
        // The inner scope destroys this fixture before the null one is built, so the two scenes
        // never exist together; the record is copied out first.
        RenderFixture f(GlesRenderDevice::Create(*window, error));
        std::vector<SceneObject*> keep;
        BuildScene(keep);
        f.Step();
        SubmitCanvases(f.render->ui());
        f.Step();
        gles = f.render->lastRecord();
    }
    {
        RenderFixture f;
        std::vector<SceneObject*> keep;
        BuildScene(keep);
        f.Step();
        SubmitCanvases(f.render->ui());
        f.Step();
        null = f.render->lastRecord();
    }
    // Ids differ between the two worlds; compare kinds and order, and that both drew everything.
    ASSERT_EQ(gles.size(), null.size());
    // The size assertion above stops the test on a mismatch, which keeps this index valid for both
    // lists.
    for (size_t i = 0; i < gles.size(); ++i) {
        EXPECT_EQ(gles[i].pass, null[i].pass) << i;
        EXPECT_EQ(gles[i].kind, null[i].kind) << i;
    }
    auto count = [&](DrawKind k) { return std::count_if(gles.begin(), gles.end(), [&](auto& r) { return r.kind == k; }); };
    // Four meshes are the floor, both boxes and the panel, each drawn by one camera. The outline
    // belongs to "a", the canvases are the two BeginCanvas calls, and the particles are the
    // puff's.
    EXPECT_EQ(count(DrawKind::Mesh), 4);
    EXPECT_EQ(count(DrawKind::Outline), 1);
    EXPECT_EQ(count(DrawKind::Shadow), 2);
    EXPECT_EQ(count(DrawKind::Canvas), 2);
    EXPECT_EQ(count(DrawKind::Particles), 1);
}

TEST(GlesBackend, AScreenPointRayHitsTheObjectDrawnThere) {
    REQUIRE_GL(window);
    std::string error;
    RenderFixture f(GlesRenderDevice::Create(*window, error));
    // Screen points can be used as pixel positions only when the logical screen has the drawable's
    // size.
    Screen::SetSize(window->drawableWidth(), window->drawableHeight());
    Camera* camera = MakeCamera("main", {0, 0, -6});
    camera->SetBackgroundColor(Color::Black());
    // Placed off both axes, so that a picture mirrored in x or y would show background at the
    // tested pixel.
    SceneObject* box = MakeBox("box", {1.2f, -0.8f, 0});
    box->GetComponent<MeshRenderer>()->material().SetColor(Color::FromHex("#FF2020"));
    f.Step();

    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(f.render->device().ReadPixels(rgba, w, h));
    auto redAt = [&](Vec3 screen) {
        // Screen y counts from the bottom but the rows read back start at the top: with h = 960, y
        // = 0 is row 959.
        const int x = int(screen.x), yTopDown = h - 1 - int(screen.y);
        return rgba[(size_t(yTopDown) * size_t(w) + size_t(x)) * 4];
    };
    const Vec3 onBox = camera->WorldToScreenPoint(box->transform().position());
    const Ray ray = camera->ScreenPointToRay(onBox);
    // The ray reaches the box's centre line, and the pixel there shows the box.
    EXPECT_NEAR(glm::distance(ray.GetPoint(glm::dot(box->transform().position() - ray.origin, ray.direction)),
                              box->transform().position()),
                0.0f, 1e-3f);
    // The bound is far below 255 because the box is lit, and shading may darken its red.
    EXPECT_GT(redAt(onBox), 120);
    EXPECT_LT(redAt(camera->WorldToScreenPoint({-1.5f, 1.5f, 0})), 20) << "background elsewhere";
}

TEST(GlesBackend, MultisamplingSmoothsEdges) {
    REQUIRE_GL(window);
    std::string error;
    RenderFixture f(GlesRenderDevice::Create(*window, error));
    Screen::SetSize(window->drawableWidth(), window->drawableHeight());
    Camera* camera = MakeCamera("main", {0, 0, -6});
    camera->SetBackgroundColor(Color::Black());
    SceneObject* box = MakeBox("box", {0, 0, 0});
    // An upright box could have its edges exactly on pixel borders and leave no partly covered
    // pixels even with multisampling.
    box->transform().SetEulerAngles({0, 0, 20});
    // Without lighting the faces have one flat colour, so in-between reds can come only from edge
    // coverage.
    box->GetComponent<MeshRenderer>()->material().SetUnlit(1.0f);
    f.Step();
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(f.render->device().ReadPixels(rgba, w, h));
    // A slanted edge leaves pixels between black and full colour.
    int partial = 0;
    // Looks at the red byte of each pixel; the comparison adds 1 or 0.
    for (size_t i = 0; i < rgba.size(); i += 4) partial += rgba[i] > 30 && rgba[i] < 220;
    EXPECT_GT(partial, 50);
}

// A 2 x 150 picture in three bands of rows (bottom first) stretched over the whole screen,
// drawn tinted, with the screen colour read back at a row's middle.
struct BandedPicture {
    static constexpr int kRows = 150;
    // Held by reference, so the fixture must be declared before the picture and outlive it.
    RenderFixture& f;
    std::shared_ptr<Texture> texture = Texture::Create(2, kRows);

    // Smoothing would mix neighbouring rows at the band borders, and the tests compare exact
    // colours there.
    explicit BandedPicture(RenderFixture& fixture) : f(fixture) { texture->SetSmooth(false); }
    void Paint(Color low, Color mid, Color high) {
        // Rows 0 to 49 are low, 50 to 99 mid and 100 to 149 high. Both columns get the same
        // colour, so it doesn't matter which one a sample falls on.
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < 2; ++x) texture->SetPixel(x, y, y < 50 ? low : y < 100 ? mid : high);
        texture->Apply();
    }
    void Draw(Color tint = Color::White()) {
        const float w = float(Screen::width()), h = float(Screen::height());
        // Texture v = 0 sits at screen y = 0, which puts row 0 at the bottom. The two triangles
        // share the diagonal from corner 0 to corner 2.
        const Vertex2D quad[4] = {{{0, 0}, {0, 0}, tint}, {{w, 0}, {1, 0}, tint}, {{w, h}, {1, 1}, tint},
                                  {{0, h}, {0, 1}, tint}};
        const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
        f.render->ui().BeginCanvas(nullptr, 0);
        f.render->ui().Draw(texture, quad, idx);
        f.render->ui().EndCanvas();
        // The canvas is only queued until this step renders it; At then reads the finished frame.
        f.Step();
    }
    std::array<int, 3> At(int row) const {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(f.render->device().ReadPixels(rgba, w, h));
        // Aims at the middle of the stretched row, then flips it to top-down order. With h = 960,
        // row 75 gives 75.5 * 960 / 150 = 483, which is row 476 from the top.
        const int yTopDown = h - 1 - int((row + 0.5f) * float(h) / kRows);
        const uint8_t* p = &rgba[(size_t(yTopDown) * size_t(w) + size_t(w / 2)) * 4];
        return {p[0], p[1], p[2]};
    }
};

// The bands straddle the upload strips' edges; a repaint keeps the size.
TEST(GlesBackend, APictureGoesUpInStripsPremultipliedAndARepaintReplacesIt) {
    REQUIRE_GL(window);
    std::string error;
    RenderFixture f(GlesRenderDevice::Create(*window, error));
    Screen::SetSize(window->drawableWidth(), window->drawableHeight());
    MakeCamera("main", {0, 0, -6})->SetBackgroundColor(Color::Black());
    BandedPicture picture(f);
    // Green at alpha 128/255 over black should read 128. Multiplying by alpha twice would give
    // about 64, and not at all 255.
    picture.Paint(Color::FromHex("#FF0000"), Color{0, 1, 0, 128 / 255.0f}, Color::FromHex("#0000FF"));
    picture.Draw();
    for (int row : {0, 25, 49}) EXPECT_EQ(picture.At(row), (std::array<int, 3>{255, 0, 0})) << row;
    for (int row : {50, 64, 75, 99}) {
        const auto c = picture.At(row);
        EXPECT_EQ(c[0], 0) << row;
        EXPECT_NEAR(c[1], 128, 2) << row << ": straight alpha is premultiplied once";
        EXPECT_EQ(c[2], 0) << row;
    }
    for (int row : {100, 128, 149}) EXPECT_EQ(picture.At(row), (std::array<int, 3>{0, 0, 255})) << row;

    // Every band changes its colour, so a strip left over from the first upload would show.
    picture.Paint(Color::FromHex("#0000FF"), Color::FromHex("#FF0000"), Color::FromHex("#00FF00"));
    picture.Draw();
    EXPECT_EQ(picture.At(10), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(picture.At(70), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(picture.At(140), (std::array<int, 3>{0, 255, 0}));
}

// White coverage (as the glyph atlas's pages are) goes up as one channel; it must read back as
// premultiplied white under the tint, and a repaint in colour must bring the colour back.
TEST(GlesBackend, ACoveragePictureDrawsAsTintedWhiteAndTurnsBackIntoColour) {
    REQUIRE_GL(window);
    std::string error;
    RenderFixture f(GlesRenderDevice::Create(*window, error));
    Screen::SetSize(window->drawableWidth(), window->drawableHeight());
    // Over grey, so that a wrong alpha shows.
    MakeCamera("main", {0, 0, -6})->SetBackgroundColor(Color::FromHex("#404040"));
    BandedPicture picture(f);
    const Color tint = Color::FromHex("#FF8000");
    picture.Paint(Color::White(), Color{1, 1, 1, 128 / 255.0f}, Color{0, 0, 0, 0});
    picture.Draw(tint);
    EXPECT_EQ(picture.At(25), (std::array<int, 3>{255, 128, 0}));
    const auto half = picture.At(75);
    // Half coverage keeps half of the tint and half of the grey 64 behind it: red 128 + 32 = 160,
    // green 64 + 32 = 96, blue 0 + 32.
    EXPECT_NEAR(half[0], 128 + 32, 2);
    EXPECT_NEAR(half[1], 64 + 32, 2);
    EXPECT_NEAR(half[2], 32, 2);
    EXPECT_EQ(picture.At(125), (std::array<int, 3>{64, 64, 64})) << "clear stays clear";

    // The blue band can't be expressed as white with alpha, so the texture has to leave its
    // one-channel form.
    picture.Paint(Color::White(), Color::FromHex("#0000FF"), Color{0, 0, 0, 0});
    picture.Draw();
    EXPECT_EQ(picture.At(25), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(picture.At(75), (std::array<int, 3>{0, 0, 255}));
}

// A coverage texture (the glyph atlas's pages) is mended by the block that changed only: pixels
// edited outside the published block stay as the GPU had them.
TEST(GlesBackend, ACoverageTextureSendsOnlyTheChangedBlock) {
    REQUIRE_GL(window);
    std::string error;
    RenderFixture f(GlesRenderDevice::Create(*window, error));
    Screen::SetSize(window->drawableWidth(), window->drawableHeight());
    MakeCamera("main", {0, 0, -6})->SetBackgroundColor(Color::Black());
    BandedPicture picture(f);
    // Replaces the colour texture made by the constructor, which is why smoothing must be switched
    // off again.
    picture.texture = Texture::Create(2, BandedPicture::kRows, TextureFormat::Coverage8);
    picture.texture->SetSmooth(false);
    picture.Paint(Color{1, 1, 1, 64 / 255.0f}, Color{1, 1, 1, 64 / 255.0f}, Color{1, 1, 1, 64 / 255.0f});
    picture.Draw();
    EXPECT_EQ(picture.At(75), (std::array<int, 3>{64, 64, 64}));

    std::vector<uint8_t> full(2 * BandedPicture::kRows, 200);
    // Changes all 300 bytes of the texture's own pixels but publishes nothing; the Apply after it
    // names just rows 50 to 99.
    picture.texture->SetCoverage(0, 0, 2, BandedPicture::kRows, full.data(), 2);
    picture.texture->Apply({0, 50, 2, 50});
    picture.Draw();
    EXPECT_EQ(picture.At(75), (std::array<int, 3>{200, 200, 200})) << "the block went";
    EXPECT_EQ(picture.At(25), (std::array<int, 3>{64, 64, 64})) << "outside it nothing went";
    EXPECT_EQ(picture.At(125), (std::array<int, 3>{64, 64, 64}));

    picture.texture->Apply();
    picture.Draw();
    EXPECT_EQ(picture.At(25), (std::array<int, 3>{200, 200, 200})) << "a whole Apply sends all";
}

// The ring around a highlighted box, just outside its right edge, also once the screen has grown
// (the outline mask must grow with the frame).
TEST(GlesBackend, AHighlightDrawsARingOutsideTheSilhouette) {
    REQUIRE_GL(window);
    std::string error;
    RenderFixture f(GlesRenderDevice::Create(*window, error));
    Camera* camera = MakeCamera("main", {0, 0, -6});
    camera->SetBackgroundColor(Color::Black());
    SceneObject* box = MakeBox("box", {0, 0, 0});
    box->GetComponent<MeshRenderer>()->material().SetColor(Color::FromHex("#FF2020"));
    box->AddComponent<Highlighter>()->On(Color::FromHex("#20FF20"));
    // Both sizes run on one fixture, so the second pass meets whatever the first, smaller frame
    // left allocated.
    for (auto [w, h] : {std::pair{270, 480}, std::pair{window->drawableWidth(), window->drawableHeight()}}) {
        Screen::SetSize(w, h);
        f.Step();
        std::vector<uint8_t> rgba;
        int rw = 0, rh = 0;
        ASSERT_TRUE(f.render->device().ReadPixels(rgba, rw, rh));
        ASSERT_EQ(rw, w);
        // The camera looks from z = -6, so perspective makes the face at z = -0.5 the larger one
        // and its edge the silhouette.
        const Vec3 edge = camera->WorldToScreenPoint({0.5f, 0, -0.5f});  // the near face's edge
        auto at = [&](int x) {
            const uint8_t* p = &rgba[(size_t(rh - 1 - int(edge.y)) * size_t(rw) + size_t(x)) * 4];
            return std::array<int, 3>{p[0], p[1], p[2]};
        };
        // One pixel outside the edge must be ring green, while four pixels inside it must still be
        // box red. The two colours differ in which channel is strong, so one channel tells them
        // apart.
        const int ringX = int(edge.x) + 1;
        EXPECT_GT(at(ringX)[1], 200) << w << "x" << h << ": the ring";
        EXPECT_LT(at(ringX)[0], 100) << w << "x" << h;
        EXPECT_GT(at(int(edge.x) - 4)[0], 120) << w << "x" << h << ": the box";
        EXPECT_LT(at(rw - 2)[1], 20) << w << "x" << h << ": the background";
    }
}

TEST(Screenshot, TheNullBackendReportsThatItHasNoPixels) {
    RenderFixture f;
    // A frame is drawn first, so the refusal can't be put down to nothing having been rendered.
    f.Step();
    std::string error;
    EXPECT_FALSE(f.render->Screenshot("/tmp/never.png", error));
    EXPECT_NE(error.find("null"), std::string::npos);
}

}  // namespace eng
