// A picture of the level screen over the main scene with a few items in the tray, for looking
// at: <tmp>/heap_level_screen.png and, with the time running low, heap_level_screen_low.png. Skipped without pictures or a GL ES context.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "framework/FrameworkModule.h"
#include "framework/UIManager.h"
#include "game/board/InitialObjectItem.h"
#include "game/board/InitialObjectManager.h"
#include "game/data/QelData.h"
#include "game/data/ValueData.h"
#include "game/flow/GameMain.h"
#include "game/flow/GameScene.h"
#include "game/level/UIGameMain.h"
#include "game/level/UIGameMain_Frame.h"
#include "platform/core/Resources.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/GlesRenderDevice.h"
#include "platform/render/Offscreen.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/systems/StandardSystems.h"
#include "tests/unit/PictureReference.h"

namespace GameMain::Runtime::Testing {
namespace {

// Plays a level in a real GL ES context, takes two screenshots and compares them with the
// references only after the world and the panels are gone.
TEST(LevelScreenPicture, ShowsTheTrayWithItemsOverTheHeap) {
    // The link is resolved to the binary's real place, then two levels are dropped: /b/tests/app
    // leads to /b/resources.
    const std::filesystem::path generated =
        std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "resources";
    if (!std::filesystem::exists(generated / "UI/Level/tray.png"))
        GTEST_SKIP() << "the pictures are not generated (build heap_pictures)";
    eng::Resources::ClearRoots();
    eng::Resources::AddRoot(std::string(HEAP_SOURCE_DIR) + "/resources");
    eng::Resources::AddRoot(generated.string());
    auto store = eng::PrefStore::OpenInMemory();
    eng::Prefs::Install(store.get());

    std::string error;
    // The driver has to be chosen before the window is opened.
    eng::Window::ChooseHeadlessVideoDriver();
    eng::WindowOptions options;
    options.width = 540;
    options.height = 960;
    options.hidden = true;
    options.vsync = false;
    std::unique_ptr<eng::Window> window = eng::Window::Open(options, error);
    // Without a window no device is tried, so error still holds the window's own message for the
    // skip text.
    std::unique_ptr<eng::GlesRenderDevice> device = window ? eng::GlesRenderDevice::Create(*window, error) : nullptr;
    if (!device) {
        // The store is a local, so it must be uninstalled before this early return frees it.
        eng::Prefs::Install(nullptr);
        GTEST_SKIP() << "no GL ES context: " << error;
    }
    const std::string path = heap_test::ScratchPicture("heap_level_screen");
    const std::string lowPath = heap_test::ScratchPicture("heap_level_screen_low");
    {
        // The world lives in this inner scope and the window outside it, so the device handed to
        // the render system never outlasts its window. The render pointer below is borrowed and
        // ends with the scope as well.
        eng::World world;
        eng::Screen::SetSize(window->drawableWidth(), window->drawableHeight());
        eng::RegisterRenderModule();
        Qel::RegisterFrameworkComponents();
        eng::RenderSystem* render =
            eng::AddStandardSystems(world, eng::kAllSystems & ~(eng::kInputSystem | eng::kAudioSystem), {std::move(device)})
                .render;
        ValueData::SetCurrentSelectedLevel(2);
        ValueData::SetPropTime(2);
        ValueData::SetPropExplode(1);
        Qel::QelData::SetNewHandStr("[]");  // a returning player: no tutorial
        ASSERT_TRUE(LoadMainScene(world, error)) << error;
        // The scene's start-up opens the loading panel, which would go on to the level select
        // once its bar is full and cover the level.
        Qel::UIManager& ui = Qel::UIManager::Instance();
        if (Qel::UIBase* loading = ui.GetCanvas("UILoading")) ui.CloseCanvas(loading);
        GameMain* game = GameMain::Instance();
        ASSERT_NE(Qel::UIManager::Instance().OpenCanvas<UIGameMain>(), nullptr) << Qel::UIManager::Instance().LastError();
        game->GenerateObject->StarGame(ValueData::CurrentSelectedLevel());
        game->ChangeUnderwy();
        // 180 frames are three seconds, in which the heap comes down before items are picked.
        eng::StepFramesToPicture(world, 180, 1.0f / 60.0f);

        // Two of one kind and three single kinds.
        InitialObjectManager* board = game->GenerateObject.Get();
        // The reference n adds the kind to the map before its size is tested, so the size includes
        // the current kind. A, A, B, C, D yields all five. A second item of the first kind counts
        // only while no other kind has been met, and from the fifth kind on nothing more is taken.
        std::map<std::string, int> taken;
        std::vector<InitialObjectItem*> picks;
        for (const auto& entry : board->ResidueItem) {
            InitialObjectItem* item = entry.Get();
            if (!item) continue;
            int& n = taken[item->ModelName()];
            if ((taken.size() == 1 && n < 2) || (taken.size() > 1 && taken.size() <= 4 && n < 1)) {
                ++n;
                picks.push_back(item);
            }
        }
        // Picked in a second loop because a pick removes the item from ResidueItem, the list the
        // first loop walks.
        for (InitialObjectItem* item : picks) board->ClickModelUp(item);
        eng::StepFramesToPicture(world, 60, 1.0f / 60.0f);
        ASSERT_TRUE(render->Screenshot(path, error)) << error;
        // The same screen with the time running low.
        Qel::UIManager::Instance().OpenCanvas<UIGameMain>()->InitCountDown(15.0f);
        // Fifteen seconds is below the 20 at which the time display starts to beat, so ten frames
        // are enough to show the low-time look.
        eng::StepFramesToPicture(world, 10, 1.0f / 60.0f);
        ASSERT_TRUE(render->Screenshot(lowPath, error)) << error;
    }
    Qel::UIManager::Shutdown();
    eng::Prefs::Install(nullptr);
    // EXPECT rather than ASSERT, so the second picture is compared even when the first one
    // differs.
    EXPECT_TRUE(heap_test::MatchesReferencePicture(path, "level_screen"));
    EXPECT_TRUE(heap_test::MatchesReferencePicture(lowPath, "level_screen_low"));
}

}  // namespace
}  // namespace GameMain::Runtime::Testing
