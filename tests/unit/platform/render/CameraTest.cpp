/*
 * Checks that a camera's conversions between world, viewport and screen space agree with each
 * other, with the rays it casts and with its projection and view matrices. The parameterized tests
 * set up a camera from each CameraCase and go there and back within small tolerances; the plain
 * tests pin down directions, the lens shift and the choice of main camera. Each test begins with a
 * RenderFixture, and the cameras are made after it.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"

namespace eng {

// The lens shift comes last with a default of zero, so cases without one can leave it out.
struct CameraCase {
    const char* name;
    bool orthographic;
    Vec3 euler;
    Rect viewport;
    Vec2 lensShift{0.0f, 0.0f};
};

class CameraConversions : public ::testing::TestWithParam<CameraCase> {};

TEST_P(CameraConversions, WorldToScreenToWorldAtTheSameDepthRoundTrips) {
    RenderFixture f;
    Camera* camera = MakeCamera("cam", {1.0f, 6.0f, -4.0f}, GetParam().orthographic);
    camera->transform().SetEulerAngles(GetParam().euler);
    camera->SetRect(GetParam().viewport);
    camera->SetLensShift(GetParam().lensShift);
    for (Vec3 p : {Vec3(0.0f), Vec3(1.5f, 0.3f, 2.0f), Vec3(-2.0f, 1.0f, -1.0f)}) {
        // The screen point's z is passed back unchanged: x and y alone name a whole line of world
        // points, and the depth selects one of them.
        const Vec3 screen = camera->WorldToScreenPoint(p);
        const Vec3 back = camera->ScreenToWorldPoint(screen);
        EXPECT_NEAR(glm::distance(back, p), 0.0f, 1e-4f) << GetParam().name;
        const Vec3 viewport = camera->WorldToViewportPoint(p);
        EXPECT_NEAR(glm::distance(camera->ViewportToWorldPoint(viewport), p), 0.0f, 1e-4f);
    }
}

TEST_P(CameraConversions, AScreenPointRayPassesThroughTheWorldPointShownThere) {
    RenderFixture f;
    Camera* camera = MakeCamera("cam", {1.0f, 6.0f, -4.0f}, GetParam().orthographic);
    camera->transform().SetEulerAngles(GetParam().euler);
    camera->SetRect(GetParam().viewport);
    camera->SetLensShift(GetParam().lensShift);
    const Vec3 target{0.7f, 0.2f, 1.1f};
    const Ray ray = camera->ScreenPointToRay(camera->WorldToScreenPoint(target));
    // With a direction of unit length, this dot product is the distance along the ray to the point
    // nearest the target. If the ray passes through the target, GetPoint at that distance gives
    // the target itself; a positive value puts it ahead of the origin.
    const float along = glm::dot(target - ray.origin, ray.direction);
    EXPECT_GT(along, 0.0f);
    EXPECT_NEAR(glm::distance(ray.GetPoint(along), target), 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cameras, CameraConversions,
                         ::testing::Values(CameraCase{"Perspective", false, {50, 10, 0}, {0, 0, 1, 1}},
                                           CameraCase{"Orthographic", true, {50, 10, 0}, {0, 0, 1, 1}},
                                           CameraCase{"PerspectiveInAViewport", false, {30, -20, 5}, {0.25f, 0.1f, 0.5f, 0.6f}},
                                           CameraCase{"PerspectiveWithALensShift", false, {60, 0, 0}, {0, 0, 1, 1}, {0.1f, -0.3f}}),
                         // Else ctest lists them by the struct's bytes, a pointer and padding among
                         // them: a name that changes from build to build.
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Camera, ALensShiftMovesThePictureAndTheDrawnPointsAlike) {
    RenderFixture f;
    Camera* camera = MakeCamera("cam", {0, 10, -5});
    camera->transform().SetEulerAngles({60, 0, 0});
    const Vec3 p{0.5f, 0.0f, 1.0f};
    const Vec3 before = camera->WorldToViewportPoint(p);
    camera->SetLensShift({0.25f, -0.5f});
    const Vec3 after = camera->WorldToViewportPoint(p);
    // The shift is measured in parts of the viewport: 0.25 moves the point a quarter of its width,
    // and -0.5 moves it half its height downwards.
    EXPECT_NEAR(after.x - before.x, 0.25f, 1e-5f);
    EXPECT_NEAR(after.y - before.y, -0.5f, 1e-5f);
    // The renderer's projection puts the point where the conversions say.
    const Vec4 clip = camera->projectionMatrix() * camera->worldToCameraMatrix() * Vec4(p, 1.0f);
    // Dividing by w gives coordinates from -1 to 1, and halving and adding 0.5 turns them into
    // viewport coordinates: 0 becomes 0.5, the centre.
    EXPECT_NEAR(clip.x / clip.w * 0.5f + 0.5f, after.x, 1e-5f);
    EXPECT_NEAR(clip.y / clip.w * 0.5f + 0.5f, after.y, 1e-5f);
}

TEST(Camera, ScreenCentreOfAPerspectiveCameraLooksAlongItsForward) {
    RenderFixture f;
    Camera* camera = MakeCamera("cam", {0, 10, 0});
    camera->transform().SetEulerAngles({90, 0, 0});  // straight down
    const Ray ray = camera->ScreenPointToRay({270, 480, 0});
    EXPECT_NEAR(ray.direction.y, -1.0f, 1e-5f);
    // Rays start on the near plane, not at the camera, so looking straight down from height 10 the
    // origin lies lower by the near distance.
    EXPECT_NEAR(ray.origin.y, 10.0f - camera->nearClipPlane(), 1e-4f);
    // Up on the screen is +Z in the world for a camera looking down with no yaw.
    EXPECT_GT(camera->WorldToScreenPoint({0, 0, 1}).y, 480.0f);
    EXPECT_GT(camera->WorldToScreenPoint({1, 0, 0}).x, 270.0f);
}

TEST(Camera, MainIsTheActiveCameraMarkedMain) {
    RenderFixture f;
    Camera* ui = MakeCamera("ui", {100, 0, 0}, true);
    // An active camera is not enough: without the mark there is no main camera, and no other takes
    // its place.
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* main = MakeCamera("main", {0, 5, -5});
    main->SetMainCamera(true);
    EXPECT_EQ(Camera::main(), main);
    main->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    (void)ui;
}

}  // namespace eng
