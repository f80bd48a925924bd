#include <gtest/gtest.h>

#include "platform/render/Texture.h"

namespace eng {
namespace {

bool Same(const std::optional<TextureBlock>& a, const TextureBlock& b) {
    return a && a->x == b.x && a->y == b.y && a->w == b.w && a->h == b.h;
}

// What a renderer holding an older copy must send again: the blocks edited since, joined; the
// whole picture once anything else changed or the edits it missed are no longer kept.
TEST(Texture, ChangedSinceJoinsTheBlocksEditedAfterTheCopyAndElseAsksForAll) {
    auto t = Texture::Create(64, 64, TextureFormat::Coverage8);
    const uint64_t fresh = t->version();
    EXPECT_FALSE(t->ChangedSince(0)) << "a renderer without a copy sends it all";
    EXPECT_TRUE(Same(t->ChangedSince(fresh), {0, 0, 0, 0}));

    t->Apply({4, 4, 8, 8});
    const uint64_t afterOne = t->version();
    t->Apply({30, 2, 4, 40});
    EXPECT_TRUE(Same(t->ChangedSince(fresh), {4, 2, 30, 40}));
    EXPECT_TRUE(Same(t->ChangedSince(afterOne), {30, 2, 4, 40}));

    t->Apply({60, 60, 10, 10});  // clipped to the picture
    EXPECT_TRUE(Same(t->ChangedSince(t->version() - 1), {60, 60, 4, 4}));

    const uint64_t beforeWhole = t->version();
    t->SetSmooth(false);
    EXPECT_FALSE(t->ChangedSince(beforeWhole));
    EXPECT_TRUE(Same(t->ChangedSince(t->version()), {0, 0, 0, 0}));

    const uint64_t old = t->version();
    for (int i = 0; i < 20; ++i) t->Apply({i, 0, 1, 1});
    EXPECT_FALSE(t->ChangedSince(old)) << "more edits than are kept";
    EXPECT_TRUE(Same(t->ChangedSince(t->version() - 2), {18, 0, 2, 1}));
}

TEST(Texture, ACoverageTextureKeepsOneBytePerPixelAndReadsAsWhiteWithAlpha) {
    auto t = Texture::Create(4, 3, TextureFormat::Coverage8);
    EXPECT_EQ(t->pixels().size(), 12u);
    // Rows given top-down by a negative pitch land bottom-up.
    const uint8_t rows[2][3] = {{10, 20, 30}, {40, 50, 60}};
    t->SetCoverage(1, 1, 3, 2, &rows[1][0], -3);
    EXPECT_EQ(t->pixels()[1 * 4 + 1], 40);
    EXPECT_EQ(t->pixels()[2 * 4 + 3], 30);
    const std::vector<uint8_t> rgba = t->GetPixels(2, 2, 1, 1);
    EXPECT_EQ(rgba, (std::vector<uint8_t>{255, 255, 255, 20}));
    const uint8_t red[4] = {255, 0, 0, 77};
    t->SetPixels(0, 0, 1, 1, red);
    EXPECT_EQ(t->pixels()[0], 77) << "colour becomes its alpha";
    EXPECT_FLOAT_EQ(t->GetPixel(0, 0).r, 1.0f);
    const auto block = Texture::Block(t, 1, 1, 3, 2);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->format(), TextureFormat::Coverage8);
    EXPECT_EQ(block->pixels(), (std::vector<uint8_t>{40, 50, 60, 10, 20, 30}));
}

}  // namespace
}  // namespace eng
