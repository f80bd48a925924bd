// Pictures of the menus as a player sees them, over the main scene and the title bar, for
// looking at: heap_menu_<name>.png in the temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "framework/FrameworkModule.h"
#include "framework/LanguageManager.h"
#include "framework/UIManager.h"
#include "game/data/ValueData.h"
#include "game/flow/GameScene.h"
#include "game/level/UIGetProp.h"
#include "game/screens/UISetting.h"
#include "game/screens/UISign_in.h"
#include "game/screens/UITheme.h"
#include "game/screens/UITitle.h"
#include "platform/app/AppServices.h"
#include "platform/core/Resources.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/mesh/MeshResources.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/GlesRenderDevice.h"
#include "platform/render/Offscreen.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/systems/StandardSystems.h"
#include "tests/unit/game/screens/MenuPanelsFixture.h"
#include "tests/unit/PictureReference.h"

namespace GameMain::Runtime::Testing {
namespace {

// Opens a hidden window, runs `show` over the scene, lets 1.5 s pass and writes the frame. The
// resource cache stays from one picture to the next: each would build the same models and
// decode the same pictures again.
void Picture(const std::string& name, const std::function<void()>& show) {
    std::string error;
    eng::Offscreen target;
    // The skip returns from this function only, so the test carries on with its next picture and
    // its own clean-up.
    if (!eng::Offscreen::Open(540, 960, target, error)) GTEST_SKIP() << "no GL ES context: " << error;
    // Only the device moves on to the render system; the window stays in `target`, declared ahead
    // of the world so that it outlives everything drawing into it.
    std::unique_ptr<eng::GlesRenderDevice> device = std::move(target.device);

    // Prefs gets a bare pointer to this local store, which is why the store has to be uninstalled
    // below before the function returns.
    auto store = eng::PrefStore::OpenInMemory();
    eng::Prefs::Install(store.get());
    ValueData::ResetForTests();
    eng::AppServices::SetDeviceLanguageOverride("en");
    const std::string path = heap_test::ScratchPicture("heap_menu_" + name);
    // Declared outside the block so that the result can be asserted after the world is gone and
    // the global state is put back.
    bool ok = false;
    {
        // The block ends the world's life before the UI manager is shut down and the store
        // uninstalled, the same order the fixtures keep.
        eng::World world;
        eng::Screen::SetSize(target.window->drawableWidth(), target.window->drawableHeight());
        eng::RegisterRenderModule();
        eng::RegisterMeshLoader();
        Qel::RegisterFrameworkComponents();
        eng::RenderSystem* render =
            eng::AddStandardSystems(world, eng::kAllSystems & ~(eng::kInputSystem | eng::kAudioSystem), {std::move(device)})
                .render;
        // Set before the scene loads and the title opens, so a panel that reads the gold while
        // opening finds 2350 and not a fresh store's value.
        ValueData::SetGold(2350);
        LoadMainScene(world, error);
        // The scene's start-up opens the loading panel, which would cover the menus.
        Qel::UIManager& ui = Qel::UIManager::Instance();
        if (Qel::UIBase* loading = ui.GetCanvas("UILoading")) ui.CloseCanvas(loading);
        Qel::LanguageManager::Instance();
        // The title opens ahead of the menu under test, so each picture has the same panel already
        // in place when `show` runs.
        ui.OpenCanvas<UITitle>();
        show();
        // 90 fixed steps of 1/60 s, not real time, so animations stand at the same point on every
        // run and the frame can be compared with a stored one.
        eng::StepFramesToPicture(world, 90, 1.0f / 60.0f);
        // Taken inside the block because `render` points into the world's systems.
        ok = render->Screenshot(path, error);
    }
    Qel::UIManager::Shutdown();
    eng::Prefs::Install(nullptr);
    ValueData::ResetForTests();
    eng::AppServices::ResetState();
    // Asserted only after the clean-up: a failure returns here, and an earlier return would leave
    // Prefs pointing at a dead store. It also keeps the comparison from running without a written
    // file.
    ASSERT_TRUE(ok) << error;
    EXPECT_TRUE(heap_test::MatchesReferencePicture(path, "menu_" + name));
}

TEST(MenuPictures, ThePropOfferTheThemesWithTheUnlockPopupTheDailyTasksAndTheSettings) {
    if (!PicturesBuilt()) GTEST_SKIP() << "the pictures are not generated (build heap_pictures)";
    // The roots are set once for all five pictures, and whatever an earlier test had loaded is
    // dropped first.
    eng::Resources::ClearRoots();
    eng::Resources::UnloadAll();
    eng::Resources::AddRoot(std::string(HEAP_SOURCE_DIR) + "/resources");
    eng::Resources::AddRoot(GeneratedResources());
    Picture("prop_offer", [] {
        // A panel that fails to open is passed over here; it would be absent from the picture,
        // which leaves the comparison to report it.
        if (auto* offer = Qel::UIManager::Instance().PopupOpenCanvas<UIGetProp>(Qel::UIArg{}, nullptr)) offer->OpenTime(1);
    });
    Picture("themes", [] {
        // Two themes are granted before the panel opens, and the click goes to one of them. The
        // next picture starts from a fresh store without these grants and clicks Winter, which is
        // not granted there.
        ValueData::AddHavaAccessTheme(ThemeType::Forest);
        ValueData::AddHavaAccessTheme(ThemeType::Sky);
        if (auto* themes = Qel::UIManager::Instance().OpenCanvas<UITheme>()) themes->ThemeItemClick(ThemeType::Forest);
    });
    Picture("themes_unlock", [] {
        if (auto* themes = Qel::UIManager::Instance().OpenCanvas<UITheme>()) themes->ThemeItemClick(ThemeType::Winter);
    });
    Picture("daily_tasks", [] {
        // The tasks get different counts, and one also a get state, so a single picture covers
        // several looks of an entry. They are written before the panel opens, since nothing here
        // refreshes it afterwards.
        ValueData::GetCurDayRewardItem(TaskType::Login).SetCurCount(1);
        ValueData::GetCurDayRewardItem(TaskType::Win).SetCurCount(2);
        ValueData::GetCurDayRewardItem(TaskType::prop).SetCurCount(1);
        ValueData::GetCurDayRewardItem(TaskType::prop).SetGetState(2);
        Qel::UIManager::Instance().OpenCanvas<UISign_in>();
    });
    Picture("settings", [] {
        UISetting::SetIsVoice(false);
        Qel::UIManager::Instance().OpenCanvas<UISetting>();
    });
    // Unloaded here and not in Picture, which would throw away the cache the pictures share.
    eng::Resources::UnloadAll();
    eng::Resources::ClearRoots();
}

}  // namespace
}  // namespace GameMain::Runtime::Testing
