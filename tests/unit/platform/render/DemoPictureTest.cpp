#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/DemoScene.h"

namespace eng {

TEST(DemoPicture, RendersTheDemoSceneToAPng) {
    const std::string path = (std::filesystem::temp_directory_path() / "heap_render_demo.png").string();
    std::string error;
    if (!RenderDemoPicture(path, 540, 960, error)) GTEST_SKIP() << "no GL ES context: " << error;
    EXPECT_GT(std::filesystem::file_size(path), 10000u);
}

}  // namespace eng
