// Sprites load their slice border from a JSON beside the picture's source, also when the PNG
// was generated into another resource root.
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Resources.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Sprite.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

struct TwoRoots {
    fs::path authored = fs::temp_directory_path() / "heap_sprite_src";
    fs::path generated = fs::temp_directory_path() / "heap_sprite_gen";
    TwoRoots() {
        fs::create_directories(authored / "UI");
        fs::create_directories(generated / "UI");
        const unsigned char pixels[4 * 4 * 4] = {};
        stbi_write_png((generated / "UI/btn.png").c_str(), 4, 4, 4, pixels, 16);
        stbi_write_png((generated / "UI/plain.png").c_str(), 4, 4, 4, pixels, 16);
        std::ofstream(authored / "UI/btn.json") << R"({"border":[1,2,1,2]})";
        Resources::ClearRoots();
        Resources::UnloadAll();
        Resources::AddRoot(authored.string());
        Resources::AddRoot(generated.string());
        RegisterRenderModule();
    }
    ~TwoRoots() {
        Resources::ClearRoots();
        Resources::UnloadAll();
        fs::remove_all(authored);
        fs::remove_all(generated);
    }
};

TEST(SpriteLoad, ReadsTheBorderBesideTheSourceInAnotherRoot) {
    TwoRoots roots;
    auto sprite = Resources::Load<Sprite>("UI/btn");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->border, Vec4(1, 2, 1, 2));
    auto plain = Resources::Load<Sprite>("UI/plain");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->border, Vec4(0));
}

}  // namespace
}  // namespace eng
