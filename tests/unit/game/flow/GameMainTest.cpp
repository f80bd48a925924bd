/*
 * Tests the start-up and running of the main scene as a whole, and on its own the ray and plane
 * maths that its camera offers. The fixture gives each scene test an in-memory store and an empty
 * world; LoadMainScene then fills the world, and the tests reach the result through the Instance
 * singletons. Much of what they touch is static, so a changed screen size, clock or list of
 * pausing panels has to be put back before the next test runs.
 */
#include <gtest/gtest.h>

#include "game/board/CameraManager.h"
#include "game/flow/GameMain.h"
#include "game/flow/GameScene.h"
#include "framework/UIBase.h"
#include "framework/UIManager.h"
#include "game/data/DateTime.h"
#include "game/data/EverydayLoginAwardItem.h"
#include "game/data/ValueData.h"
#include "platform/app/AppServices.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/systems/StandardSystems.h"
#include "game/screens/ThemeManager.h"

namespace flow_test {
namespace {

using GameMain::Runtime::CameraManager;
using GameMain::Runtime::Plane;
using Game = ::GameMain::Runtime::GameMain;
using eng::Vec3;

TEST(RayPlane, ARayMeetsThePlaneOnlyInFrontOfItsOrigin) {
    // A Plane is a unit normal and a number, holding the points where dot(normal, p) plus that
    // number is 0; with (0, 1, 0) and -1 that is y = 1.
    const Plane floor{{0, 1, 0}, -1.0f};  // y = 1
    struct Case {
        const char* name;
        eng::Ray ray;
        bool hits;
        Vec3 point;
    };
    // In the slanted row the ray goes sideways as fast as it falls: from y = 3 to y = 1 is 2 down,
    // so also 2 along x, and the hit is at (2, 1, 0).
    const Case cases[] = {
        {"straight down onto it", {{2, 5, 3}, {0, -1, 0}}, true, {2, 1, 3}},
        {"slanted", {{0, 3, 0}, glm::normalize(Vec3{1, -1, 0})}, true, {2, 1, 0}},
        {"parallel", {{0, 3, 0}, {1, 0, 0}}, false, {0, 0, 0}},
        {"pointing away", {{0, 3, 0}, {0, 1, 0}}, false, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Started at 9 so that a miss has to write zeros; a point left untouched would fail the
        // distance check.
        Vec3 point{9.0f};
        EXPECT_EQ(CameraManager::GetRayPaneIntersection(floor, c.ray, point), c.hits) << c.name;
        EXPECT_NEAR(glm::distance(point, c.point), 0.0f, 1e-4f) << c.name;
    }
}

// The template cache outlives main otherwise, and the merge effect's particle system would leave
// the render registry after the registry itself is gone.
struct DropCachedTemplates : ::testing::Environment {
    void TearDown() override { eng::Resources::UnloadAll(); }
};
// The pointer exists only to run the registration during static initialisation, before the tests
// start. GoogleTest takes ownership of the environment, so nothing here may delete it.
[[maybe_unused]] ::testing::Environment* const kDropCachedTemplates =
    ::testing::AddGlobalTestEnvironment(new DropCachedTemplates);

struct SceneFixture : ::testing::Test {
    void SetUp() override {
        eng::Prefs::Install(store.get());
        eng::Resources::ClearRoots();
        eng::Resources::AddRoot(std::string(HEAP_SOURCE_DIR) + "/resources");
        world = std::make_unique<eng::World>();
        eng::AddStandardSystems(*world, eng::kPhysicsSystem);
    }
    void TearDown() override {
        // The world goes first, while the UI manager and the preferences are still there for its
        // objects. The store itself is freed later with the fixture, after Prefs has dropped its
        // pointer.
        world.reset();
        Qel::UIManager::Shutdown();
        eng::Screen::SetSize(540, 960);
        eng::Prefs::Install(nullptr);
    }
    std::unique_ptr<eng::PrefStore> store = eng::PrefStore::OpenInMemory();
    std::unique_ptr<eng::World> world;
};

TEST_F(SceneFixture, TheCameraFramesTheSameBoxBetweenTheStatusRowAndTheTrayOnEveryScreenShape) {
    for (auto [width, height] : {std::pair{540, 960}, std::pair{1080, 2340}, std::pair{768, 1024},
                                 std::pair{800, 800}, std::pair{1600, 900}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        eng::Screen::SetSize(width, height);
        std::string error;
        eng::Log::Capture quiet;  // no theme pictures in the source tree
        ASSERT_TRUE(GameMain::Runtime::LoadMainScene(*world, error)) << error;
        world->Step(1.0f / 60.0f);
        Game* game = Game::Instance();
        CameraManager* cameras = CameraManager::Instance();
        eng::Camera* camera = eng::Camera::main();
        // The walls keep the scene's places: the heap is the same game on every screen.
        EXPECT_FLOAT_EQ(game->WallRight->transform().position().x, -3.06f);
        // WallRight stands at negative x and WallLeft at positive x, both 3.06 from the middle.
        EXPECT_FLOAT_EQ(game->WallLeft->transform().position().x, 3.06f);
        EXPECT_FLOAT_EQ(game->WallRight->transform().position().y, 12.0f);
        EXPECT_FALSE(game->WallRight->GetComponent<eng::MeshRenderer>()->enabled());
        EXPECT_TRUE(game->BgPanelMaterial->enabled());
        // Every corner of the box lies in the free part of the screen, and the box fills it one way.
        const eng::Rect view = cameras->HeapViewRect();
        EXPECT_GT(view.height, 0.3f * static_cast<float>(height));
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        // The low three bits of i pick max or min for x, y and z: i = 5, binary 101, is max x, min
        // y, max z.
        for (int i = 0; i < 8; ++i) {
            const Vec3 corner{(i & 1) ? cameras->HeapMax.x : cameras->HeapMin.x, (i & 2) ? cameras->HeapMax.y : cameras->HeapMin.y,
                              (i & 4) ? cameras->HeapMax.z : cameras->HeapMin.z};
            const Vec3 p = camera->WorldToScreenPoint(corner);
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
        EXPECT_GE(x0, view.xMin() - 1.0f);
        EXPECT_LE(x1, view.xMax() + 1.0f);
        EXPECT_GE(y0, view.yMin() - 1.0f);
        EXPECT_LE(y1, view.yMax() + 1.0f);
        // With the box already known to lie inside the view, coming within 2 pixels of its full
        // width or height rules out a camera that stands too far back. One direction is enough,
        // since the box and the view need not have the same shape.
        EXPECT_TRUE(x1 - x0 > view.width - 2.0f || y1 - y0 > view.height - 2.0f) << "the box fills the free part one way";
        // The floor's picture reaches every corner of the screen.
        std::array<Vec3, 4> corners{};
        // The second value is the panel's height negated, which puts the plane at the height of
        // the panel.
        const Plane floor{{0, 1, 0}, -game->BgPanelMaterial->transform().position().y};
        ASSERT_TRUE(cameras->GetPlanCorners(floor, *camera, corners));
        const eng::Bounds panel = game->BgPanelMaterial->bounds();
        for (const Vec3& c : corners) {
            EXPECT_GT(c.x, panel.min().x);
            EXPECT_LT(c.x, panel.max().x);
            EXPECT_GT(c.z, panel.min().z);
            EXPECT_LT(c.z, panel.max().z);
        }
        // The next shape loads into the same world, so this scene must be gone first; otherwise
        // two scenes would stand together and the measurements could come from either.
        for (const auto& root : world->roots()) eng::SceneObject::Destroy(root.get());
        world->FlushDestroyed();
    }
}

TEST_F(SceneFixture, AMissingTableFailsTheSceneLoadWithTheReasonAndLeavesNothing) {
    // The fixture has already added the real resources, and with that root still listed the table
    // would be found.
    eng::Resources::ClearRoots();
    eng::Resources::AddRoot(std::string(HEAP_SOURCE_DIR) + "/tests");  // holds no resources
    std::string error;
    eng::Log::Capture log;
    EXPECT_FALSE(GameMain::Runtime::LoadMainScene(*world, error));
    EXPECT_NE(error.find("AssetsData/AssetsDataRandomRewards"), std::string::npos) << error;
    EXPECT_TRUE(world->roots().empty());
}

// A panel class of the test's own, registered as pausing like the game's pausing panels.
class PausingPanel : public Qel::UIBase {};

// The first start on a new day credits that day: the login task of the day the start works
// out, not the one the previous start stored.
TEST_F(SceneFixture, TheFirstStartOfANewDayCreditsThatDaysLoginTask) {
    using GameMain::Runtime::ValueData;
    // One reading of the clock serves both the override and the stored first start, so the gap is
    // 49 hours and at most a fraction of a second: two whole days, which makes this day 3.
    const auto now = std::chrono::system_clock::now();
    eng::AppServices::SetClockOverride(now, 0);
    eng::Prefs::SetString("QelData_oneceLoginTime", Qel::DateTimeToText(now - std::chrono::hours(2 * 24 + 1)));
    // With this stale day in the store, a credit given before the new day is worked out would
    // count on LogincurCount:1.
    eng::Prefs::SetInt("QelData_CurLoginDay", 1);
    std::string error;
    eng::Log::Capture quiet;
    ASSERT_TRUE(GameMain::Runtime::LoadMainScene(*world, error)) << error;
    EXPECT_EQ(eng::Prefs::GetInt("QelData_CurLoginDay"), 3);
    EXPECT_EQ(eng::Prefs::GetInt("LogincurCount:3"), 1);
    EXPECT_FALSE(eng::Prefs::HasKey("LogincurCount:1"));
    // The override is static and would hold the clock still for later tests.
    eng::AppServices::ClearClockOverride();
}

TEST_F(SceneFixture, StartUpCapsTheFrameRateAndCreditsTheLoginTaskOfTheDay) {
    std::string error;
    eng::Log::Capture log;
    ASSERT_TRUE(GameMain::Runtime::LoadMainScene(*world, error)) << error;
    EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "限制刷新率：60"));
    using GameMain::Runtime::TaskType;
    using GameMain::Runtime::ValueData;
    EXPECT_EQ(ValueData::GetCurDayRewardItem(TaskType::Login).curCount(), 1);
    EXPECT_TRUE(Game::IsGameWin);
    EXPECT_EQ(Game::Instance()->gameState.Var(), GameMain::Runtime::GameState::GameSelected);
}

TEST_F(SceneFixture, APausingPanelAnnouncedTwiceNeedsTwoClosesBeforeTheGameRunsAgain) {
    std::string error;
    eng::Log::Capture quiet;
    ASSERT_TRUE(GameMain::Runtime::LoadMainScene(*world, error)) << error;
    Game* game = Game::Instance();
    eng::SceneObject* holder = eng::SceneObject::Create("PausingPanel");
    auto* panel = holder->AddComponent<PausingPanel>();
    auto* other = eng::SceneObject::Create("OtherPanel")->AddComponent<Qel::UIBase>();
    Game::AddGamePauseUI(panel);
    Game::AddGamePauseUI(panel);  // a type is listed once

    game->ChangeUnderwy();
    game->OpenUIArges(other);  // not a pausing type
    EXPECT_EQ(game->gameState.Var(), GameMain::Runtime::GameState::Underway);
    // Opens and closes of a pausing panel are counted: after two opens the first close leaves one
    // outstanding and the game paused, and the second lets it run again. A plain flag would resume
    // after the first close.
    game->OpenUIArges(panel);
    game->OpenUIArges(panel);
    EXPECT_EQ(game->gameState.Var(), GameMain::Runtime::GameState::Pause);
    game->CloseUIArges(panel);
    EXPECT_EQ(game->gameState.Var(), GameMain::Runtime::GameState::Pause);
    game->CloseUIArges(panel);
    EXPECT_EQ(game->gameState.Var(), GameMain::Runtime::GameState::Underway);
    // The list is static and outlives the scene, so the test's own type is taken out again.
    Game::GamePauseUIType.clear();
}

// The background is painted from the theme's picture: shared when the picture is its whole
// texture, a copy of its block from an atlas, and kept from one level start to the next.
TEST_F(SceneFixture, TheBackgroundKeepsItsTextureWhileTheThemeStaysAndRepaintsWhenItChanges) {
    using GameMain::Runtime::ThemeManager;
    using GameMain::Runtime::ThemeType;
    using GameMain::Runtime::ValueData;
    std::string error;
    eng::Log::Capture quiet;  // no theme pictures in the source tree
    ASSERT_TRUE(GameMain::Runtime::LoadMainScene(*world, error)) << error;
    Game* game = Game::Instance();
    ThemeManager* themes = ThemeManager::Instance();
    ASSERT_TRUE(game && themes);
    // Returns a reference into the manager's own table, so a picture assigned to it is the one the
    // background is painted from; a copy would change nothing in the game.
    auto themeItem = [&](ThemeType type) -> GameMain::Runtime::AssetsThemeItem& {
        themes->GetItem(type);  // its pictures looked up, so they are not looked up over ours
        for (auto& item : themes->AssetsDataTheme)
            if (item.ThemeType == type) return item;
        ADD_FAILURE() << "no theme " << static_cast<int>(type);
        return themes->AssetsDataTheme.front();
    };
    // A 4 x 2 atlas: the left half red, the right half green.
    auto atlas = eng::Texture::Create(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) atlas->SetPixel(x, y, x < 2 ? eng::Color{1, 0, 0, 1} : eng::Color{0, 1, 0, 1});
    auto whole = eng::Texture::Create(8, 8);

    ValueData::SetCurrentTheme(ThemeType::Fantastic);
    themeItem(ThemeType::Fantastic).Bg = eng::Sprite::Create(whole);
    // The rectangle starts at x = 2 and is 2 x 2, so it covers exactly the green half, and a red
    // pixel in the copy would betray a wrong offset.
    themeItem(ThemeType::Stone).Bg = eng::Sprite::Create(atlas, eng::Rect{2, 0, 2, 2});
    eng::Material& material = game->BgPanelMaterial->material();

    // Assigning Bg announces nothing, so the repaint is called for by hand.
    game->ChangeBG();
    EXPECT_EQ(material.mainTexture(), whole) << "a whole picture is not copied";

    ValueData::SetCurrentTheme(ThemeType::Stone);  // announces the change, which repaints
    const std::shared_ptr<eng::Texture> block = material.mainTexture();
    ASSERT_TRUE(block);
    EXPECT_NE(block, atlas);
    EXPECT_EQ(block->width(), 2);
    EXPECT_EQ(block->height(), 2);
    EXPECT_EQ(block->GetPixel(0, 0), (eng::Color{0, 1, 0, 1}));
    EXPECT_EQ(block->GetPixel(1, 1), (eng::Color{0, 1, 0, 1}));
    // Comparing the pointer alone would miss the same texture being painted again, so its version
    // is compared as well.
    const uint64_t version = block->version();
    game->ChangeBG();
    game->ChangeBG();
    EXPECT_EQ(material.mainTexture(), block) << "the same theme keeps its texture";
    EXPECT_EQ(block->version(), version);

    ValueData::SetCurrentTheme(ThemeType::Fantastic);
    EXPECT_EQ(material.mainTexture(), whole);
    ValueData::SetCurrentTheme(ThemeType::Stone);
    // Coming back to Stone may give a new copy of the block, so the check is on its pixels and not
    // on the earlier pointer.
    EXPECT_NE(material.mainTexture(), whole);
    EXPECT_EQ(material.mainTexture()->GetPixel(0, 0), (eng::Color{0, 1, 0, 1}));
}

}  // namespace
}  // namespace flow_test
