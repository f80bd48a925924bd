/*
 * Renders the loading and level-select screens at fixed moments and compares each picture with its
 * stored reference. The resource roots are set first because the check for generated pictures and
 * the rendering both come after, and a machine without those pictures or a GL ES context skips
 * instead of failing.
 */
#include "tests/support/ScreensDemo.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Resources.h"
#include "tests/unit/TestResources.h"
#include "tests/unit/PictureReference.h"

namespace GameMain::Runtime::test {
namespace {

using heap_test::GeneratedResources;

TEST(ScreensDemoPicture, TheLoadingScreenAndTheLevelSelectLookAsTheirReferences) {
    eng::Resources::ClearRoots();
    eng::Resources::UnloadAll();
    eng::Resources::AddRoot(std::string(HEAP_SOURCE_DIR) + "/resources");
    eng::Resources::AddRoot(GeneratedResources());
    if (!std::filesystem::exists(GeneratedResources() + "/UI/Panels/popup.png"))
        GTEST_SKIP() << "the pictures are not generated (build heap_pictures)";
    // The name picks the screen and also forms the scratch and reference names, so "loading" is
    // compared with screens_loading; the number is the time in seconds handed to the renderer.
    for (auto [which, seconds] : {std::pair{"loading", 1.2f}, std::pair{"select", 2.6f}}) {
        const std::string path = heap_test::ScratchPicture(std::string("heap_screens_") + which);
        std::string error;
        if (!RenderScreensDemoPicture(path, 540, 960, which, seconds, error)) GTEST_SKIP() << "no GL ES context: " << error;
        EXPECT_TRUE(heap_test::MatchesReferencePicture(path, std::string("screens_") + which));
    }
    eng::Resources::UnloadAll();
    eng::Resources::ClearRoots();
}

}  // namespace
}  // namespace GameMain::Runtime::test
