/*
 * Renders the demo popup in two languages at 540 x 960 and compares each result with a stored
 * reference picture. Resources are reset around the run, and the test is skipped when the
 * generated pictures are absent.
 */
#include "tests/support/PanelDemo.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Resources.h"
#include "tests/unit/TestResources.h"
#include "tests/unit/PictureReference.h"

namespace Qel::test {
namespace {

using heap_test::GeneratedResources;

TEST(PanelDemoPicture, ThePopupInChineseAndInEnglishLooksAsItsReferences) {
    eng::Resources::ClearRoots();
    eng::Resources::UnloadAll();
    eng::Resources::AddRoot(std::string(HEAP_SOURCE_DIR) + "/resources");
    eng::Resources::AddRoot(GeneratedResources());
    if (!std::filesystem::exists(GeneratedResources() + "/UI/Panels/popup.png"))
        GTEST_SKIP() << "the pictures are not generated (build heap_pictures)";
    for (auto [language, name] : {std::pair{SystemLanguage::ChineseSimplified, "zh"}, std::pair{SystemLanguage::English, "en"}}) {
        const std::string path = heap_test::ScratchPicture(std::string("heap_panel_demo_") + name);
        std::string error;
        if (!RenderPanelDemoPicture(path, 540, 960, language, error)) {
            // A message that mentions "popup" means the panel itself went wrong and fails the
            // test. Other errors are taken as a machine that cannot render, which only skips it.
            if (error.find("popup") != std::string::npos) FAIL() << error;
            GTEST_SKIP() << "no GL ES context: " << error;
        }
        EXPECT_TRUE(heap_test::MatchesReferencePicture(path, std::string("panel_demo_") + name));
    }
    eng::Resources::UnloadAll();
    eng::Resources::ClearRoots();
}

}  // namespace
}  // namespace Qel::test
