#include <gtest/gtest.h>

#include <filesystem>

#include "BoardFixture.h"
#include "framework/FrameworkModule.h"
#include "platform/core/Screen.h"
#include "platform/render/GlesRenderDevice.h"
#include "platform/render/Offscreen.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/systems/StandardSystems.h"
#include "tests/unit/TestResources.h"
#include "tests/unit/PictureReference.h"

namespace board_test {
namespace {

using heap_test::GeneratedResources;

// Level 10 drawn by the GL renderer offscreen at a phone's portrait size: the settled heap, then
// the same heap with one item lifted and outlined. Pictures in the temp folder, for looking at.
TEST(BoardPicture, DrawsLevelTenAndALiftedOutlinedItemToPng) {
    if (!std::filesystem::exists(GeneratedResources() + "/Themes/Fantastic/background.png"))
        GTEST_SKIP() << "the pictures are not generated (build heap_pictures)";
    std::string error;
    eng::Offscreen target;
    if (!eng::Offscreen::Open(540, 960, target, error)) GTEST_SKIP() << "no GL ES context: " << error;
    std::unique_ptr<eng::GlesRenderDevice> device = std::move(target.device);

    auto store = eng::PrefStore::OpenInMemory();
    eng::Prefs::Install(store.get());
    eng::Resources::ClearRoots();
    eng::Resources::AddRoot(std::string(HEAP_SOURCE_DIR) + "/resources");
    eng::Resources::AddRoot(GeneratedResources());
    eng::Random::InitState(10);
    Qel::QelData::SetNewHandStr("[]");
    {
        eng::World world;
        eng::Screen::SetSize(target.window->drawableWidth(), target.window->drawableHeight());
        eng::RenderSystem* render =
            eng::AddStandardSystems(world, eng::kInputSystem | eng::kPhysicsSystem | eng::kTweenSystem | eng::kUiEventSystem |
                                               eng::kRenderSystem,
                                    {std::move(device)})
                .render;
        // The panels the scene opens need the framework's components, whichever objects the
        // linker happened to keep.
        Qel::RegisterFrameworkComponents();
        ASSERT_TRUE(LoadMainScene(world, error)) << error;
        // The loading panel would go on to the level select once its bar is full, and clear the
        // board: this picture stays in the level.
        Qel::UIManager& ui = Qel::UIManager::Instance();
        if (Qel::UIBase* loading = ui.GetCanvas("UILoading")) ui.CloseCanvas(loading);
        Game* game = Game::Instance();
        ValueData::SetCurrentSelectedLevel(10);
        game->StarGame();
        eng::StepFramesToPicture(world, 180, 1.0f / 60.0f);
        const std::string heap = heap_test::ScratchPicture("heap_board_level10");
        ASSERT_TRUE(render->Screenshot(heap, error)) << error;
        EXPECT_TRUE(heap_test::MatchesReferencePicture(heap, "board_level10"));

        // Press the item nearest the middle of the screen that the finger reaches.
        eng::Camera* camera = eng::Camera::main();
        InitialObjectItem* pick = nullptr;
        float best = 1e9f;
        for (const auto& r : game->GenerateObject->ResidueItem) {
            const eng::Vec3 s = camera->WorldToScreenPoint(r->transform().position());
            const float d = glm::distance(eng::Vec2(s), eng::Vec2(270, 620));
            if (d < best) best = d, pick = r.Get();
        }
        ASSERT_TRUE(pick);
        const eng::Vec3 s = camera->WorldToScreenPoint(pick->transform().position());
        eng::Input::InjectPointer({s.x, s.y}, true);
        eng::StepFramesToPicture(world, 10, 1.0f / 60.0f);
        EXPECT_TRUE(game->GenerateObject->CurrentSelected);
        const std::string lifted = heap_test::ScratchPicture("heap_board_lifted");
        ASSERT_TRUE(render->Screenshot(lifted, error)) << error;
        EXPECT_TRUE(heap_test::MatchesReferencePicture(lifted, "board_lifted"));
        eng::Input::Reset();
    }
    Qel::UIManager::Shutdown();
    eng::Prefs::Install(nullptr);
    eng::Resources::UnloadAll();
}

}  // namespace
}  // namespace board_test
