/*
 * Builds and tears down the world the rewards tests run in, and moves its time on in fixed frames.
 * Build installs the process-wide services first, then the ads SDK and component types, then the
 * world, and last starts the ad manager; TearDown undoes this from the UI downwards. Step is the
 * only clock, so taps and ad watching are made of frames as well.
 */
#include "RewardsFixture.h"

#include <unistd.h>
#include <fstream>

#include "framework/FrameworkModule.h"
#include "framework/UIManager.h"
#include "game/data/ValueData.h"
#include "game/rewards/RewardsModule.h"
#include "game/screens/ScreensModule.h"
#include "platform/app/AppServices.h"
#include "platform/core/Resources.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderModule.h"
#include "platform/systems/StandardSystems.h"
#include "platform/ui/Button.h"
#include "services/AdmonManager.h"
#include "tests/unit/TestResources.h"

namespace GameMain::Runtime::test {
namespace {

using heap_test::GeneratedResources;

}  // namespace

eng::AdsSettings QuickAds(float fillRate) {
    eng::AdsSettings s;
    s.initDelay = 0;
    s.loadLatency = 0;
    s.runSeconds = 2;
    s.autoClose = true;
    s.fillRate = fillRate;
    return s;
}

void RewardsFixture::Build(eng::AdsSettings ads, const std::vector<std::pair<std::string, std::string>>& files) {
    if (!std::filesystem::exists(GeneratedResources() + "/UI/Panels/popup.png"))
        GTEST_SKIP() << "the pictures are not generated (build heap_pictures)";
    // Test name and process id together keep test processes running side by side out of each
    // other's files.
    folder_ = std::filesystem::temp_directory_path() /
              ("heap_rewards_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "data");
    for (const auto& [path, text] : files) {
        std::filesystem::create_directories((folder_ / path).parent_path());
        std::ofstream(folder_ / path) << text;
    }

    eng::Prefs::Install(store_.get());
    ValueData::ResetForTests();
    eng::Screen::SetSize(1080, 1920);
    eng::AppServices::SetDeviceLanguageOverride("en");
    eng::AppServices::SetDataFolder((folder_ / "data").string());
    eng::Resources::ClearRoots();
    eng::Resources::UnloadAll();
    // Root order decides which copy of a resource is used: a test's own file hides one with the
    // same path in the two roots below.
    eng::Resources::AddRoot(folder_.string());
    eng::Resources::AddRoot(std::string(HEAP_SOURCE_DIR) + "/resources");
    eng::Resources::AddRoot(GeneratedResources());
    eng::Input::Reset();

    sdk_ = std::make_unique<eng::AdsSdk>(ads);
    eng::AdsSdk::Install(sdk_.get());
    eng::RegisterRenderModule();
    Qel::RegisterFrameworkComponents();
    RegisterScreenComponents();
    RegisterRewardComponents();

    world_ = std::make_unique<eng::World>();
    // Clearing the one physics bit leaves the other standard systems on.
    eng::AddStandardSystems(*world_, eng::kAllSystems & ~eng::kPhysicsSystem);

    AdmonManager::Instance()->Init();
    Step(0.1f);  // initialisation and the first loads complete
}

void RewardsFixture::TearDown() {
    // Without a world, Build did not get as far as creating one and there is nothing to take down.
    if (!world_) return;
    Qel::UIManager::Shutdown();
    world_.reset();
    // The SDK is installed as a raw pointer, so it is uninstalled before its owner frees it. The
    // same holds for the preference store below.
    eng::AdsSdk::Install(nullptr);
    sdk_.reset();
    ValueData::ResetForTests();
    eng::Prefs::Install(nullptr);
    eng::Input::Reset();
    eng::Resources::UnloadAll();
    eng::Resources::ClearRoots();
    eng::AppServices::ResetState();
    std::filesystem::remove_all(folder_);
}

void RewardsFixture::Step(float seconds) {
    // Adding 0.5 rounds to the nearest frame instead of cutting off: 0.95 s gives 57 frames and
    // 1/60 s gives exactly 1. Less than half a frame gives 0, and no time passes.
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    world_->StepFrames(frames, 1.0f / 60.0f);
}

void RewardsFixture::Tap(eng::Button* button) {
    ASSERT_NE(button, nullptr);
    eng::Camera* camera = Qel::UIManager::Instance().UICamera();
    const eng::Vec3 screen = camera->WorldToScreenPoint(button->transform().position());
    eng::Input::InjectPointer(eng::Vec2{screen.x, screen.y}, true);
    // The press needs a frame of its own; released in the same frame, it would be overwritten
    // before the input system saw it.
    Step(1.0f / 60.0f);
    eng::Input::InjectPointer(eng::Vec2{screen.x, screen.y}, false);
    Step(1.0f / 60.0f);
}

void RewardsFixture::WatchAd(float limit) {
    // Waiting for the ad to come up and waiting for it to end each have their own limit, so the
    // whole call can take twice `limit`.
    for (float t = 0; t < limit && !sdk_->IsShowing(); t += 1.0f / 60.0f) Step(1.0f / 60.0f);
    ASSERT_TRUE(sdk_->IsShowing()) << "no ad came up";
    for (float t = 0; t < limit && sdk_->IsShowing(); t += 1.0f / 60.0f) Step(1.0f / 60.0f);
    Step(0.05f);  // the queued close action runs
}

}  // namespace GameMain::Runtime::test
