#include "framework/PanelDemo.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Resources.h"

namespace Qel::test {
namespace {

// The generated pictures sit in <build>/resources, beside the tests folder of this executable.
std::string GeneratedResources() {
    return (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "resources").string();
}

TEST(PanelDemo, RendersThePopupInChineseAndInEnglishToPng) {
    eng::Resources::ClearRoots();
    eng::Resources::UnloadAll();
    eng::Resources::AddRoot(std::string(HEAP_SOURCE_DIR) + "/resources");
    eng::Resources::AddRoot(GeneratedResources());
    if (!std::filesystem::exists(GeneratedResources() + "/UI/Panels/popup.png"))
        GTEST_SKIP() << "the pictures are not generated (build heap_pictures)";
    for (auto [language, name] : {std::pair{SystemLanguage::ChineseSimplified, "zh"}, std::pair{SystemLanguage::English, "en"}}) {
        const std::string path = (std::filesystem::temp_directory_path() / (std::string("heap_panel_demo_") + name + ".png")).string();
        std::string error;
        if (!RenderPanelDemoPicture(path, 1080, 1920, language, error)) {
            if (error.find("popup") != std::string::npos) FAIL() << error;
            GTEST_SKIP() << "no GL ES context: " << error;
        }
        EXPECT_GT(std::filesystem::file_size(path), 20000u) << path;
    }
    eng::Resources::UnloadAll();
    eng::Resources::ClearRoots();
}

}  // namespace
}  // namespace Qel::test
