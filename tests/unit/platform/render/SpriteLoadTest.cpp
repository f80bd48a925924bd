// Sprites load their slice border from a JSON beside the picture's source, also when the PNG
// was generated into another resource root.
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/core/Resources.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Folders of this process's own: ctest runs the tests side by side, and one's clean-up would
// take the other's files.
struct TwoRoots {
    fs::path authored = fs::temp_directory_path() / ("heap_sprite_src_" + std::to_string(getpid()));
    fs::path generated = fs::temp_directory_path() / ("heap_sprite_gen_" + std::to_string(getpid()));
    TwoRoots() {
        fs::create_directories(authored / "UI");
        fs::create_directories(generated / "UI");
        // All zero, as the tests look at the picture's size and never at its colours. The last
        // argument of the calls below is the length of a row in bytes: 4 pixels of 4 bytes are 16.
        const unsigned char pixels[4 * 4 * 4] = {};
        stbi_write_png((generated / "UI/btn.png").c_str(), 4, 4, 4, pixels, 16);
        stbi_write_png((generated / "UI/plain.png").c_str(), 4, 4, 4, pixels, 16);
        // The side file lies under the authored root only and the PNG under the generated one
        // only, so the border is found only if the search goes beyond the picture's own folder.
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
    // This picture has no side file in either root; it still loads, with a zero border.
    auto plain = Resources::Load<Sprite>("UI/plain");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->border, Vec4(0));
}

TEST(SpriteLoad, APictureShownAsASpriteAndAsATextureIsDecodedOnceWhicheverComesFirst) {
    TwoRoots roots;
    const auto sprite = Resources::Load<Sprite>("UI/btn");
    ASSERT_TRUE(sprite);
    // Equal pointers mean one shared texture. The other order is tried on the second picture,
    // because this one is already loaded.
    EXPECT_EQ(Resources::Load<Texture>("UI/btn"), sprite->texture);
    const auto texture = Resources::Load<Texture>("UI/plain");
    ASSERT_TRUE(texture);
    EXPECT_EQ(Resources::Load<Sprite>("UI/plain")->texture, texture);
}

TEST(SpriteLoad, SideFileValuesThatDoNotFitThePictureAreRefusedAndLeaveTheSpriteAsItWas) {
    struct Case {
        const char* json;
        const char* mentions;
    };
    // The picture is 4 by 4. A rectangle from x = 2 with width 4 would end at 6, and the side
    // borders 3 + 2 = 5 are wider than the 4 available. 1e999 is too large for a double and is
    // reported with its place in the text.
    const Case cases[] = {
        {R"({"border": [1, 2, 1]})", "\"border\" must be 4 numbers"},
        {R"({"rect": [0, 0, 4]})", "\"rect\" must be 4 numbers"},
        {R"({"rect": [2, 0, 4, 4]})", "inside the picture"},
        {R"({"rect": [0, 0, 0, 4]})", "inside the picture"},
        {R"({"border": [3, 0, 2, 0]})", "fit inside the rectangle"},
        {R"({"border": [-1, 0, 0, 0]})", "0 or more"},
        {R"({"pivot": ["left", 0]})", "\"pivot\" must be 2 numbers"},
        {R"({"boarder": [1, 1, 1, 1]})", "unknown key \"boarder\""},
        {R"([1, 2, 3, 4])", "must be an object"},
        {R"({"border": [1e999, 0, 0, 0]})", "side.json:1:"},
    };
    for (const Case& c : cases) {
        // A new sprite for each case, so the checks below compare with its starting state: the
        // whole picture as rectangle and no border.
        std::shared_ptr<Sprite> sprite = Sprite::Create(Texture::Create(4, 4));
        std::string error;
        EXPECT_FALSE(sprite->ReadSideFile(c.json, "side.json", error)) << c.json;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.json << ": " << error;
        EXPECT_EQ(sprite->rect.width, 4.0f);
        EXPECT_EQ(sprite->border, Vec4(0));
    }
    std::shared_ptr<Sprite> pill = Sprite::Create(Texture::Create(8, 4));
    std::string error;
    // Each value sits on its limit: 2 + 6 = 8 is the full width, and the borders 2 + 2 = 4 are the
    // full height. Touching a limit is accepted; only going past it is refused.
    ASSERT_TRUE(pill->ReadSideFile(R"({"rect": [2, 0, 6, 4], "pivot": [0, 1], "border": [1, 2, 1, 2]})", "pill.json",
                                   error))
        << error;
    EXPECT_EQ(pill->rect.x, 2.0f);
    EXPECT_EQ(pill->pivot, Vec2(0, 1));
    EXPECT_EQ(pill->border, Vec4(1, 2, 1, 2)) << "borders as high as the rectangle stretch it across only";
}

}  // namespace
}  // namespace eng
