// A text keeps its mesh while nothing it is made from changes, and builds it afresh on any change.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "UiFixture.h"
#include "platform/render/Renderer2D.h"
#include "platform/render/Texture.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiMesh.h"
#include "platform/ui/UiRenderer.h"

namespace ui_test {
namespace {

// Gives the same string, font size and rectangle at each call, so that two texts given the same
// change must build equal meshes.
Text* MakeText(Transform& parent, const std::string& name) {
    RectTransform* rt = UiFixture::Element(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {420, 120});
    Text* t = rt->gameObject()->AddComponent<Text>();
    t->text = "SCORE:120";
    t->fontSize = 48;
    return t;
}

// Starts from an empty mesh, so the result holds this text alone.
UiMesh Built(Text& t) {
    UiMesh m;
    t.BuildMesh(m);
    return m;
}

// Values are compared exactly, with no tolerance. The ASSERTs on the sizes keep the loops from
// indexing past the end of `want`; a failed one leaves this helper only, and the calling test goes
// on.
void ExpectSameMesh(const UiMesh& got, const UiMesh& want) {
    ASSERT_EQ(got.vertices.size(), want.vertices.size());
    for (size_t i = 0; i < got.vertices.size(); ++i) {
        EXPECT_EQ(got.vertices[i].position, want.vertices[i].position) << "vertex " << i;
        EXPECT_EQ(got.vertices[i].uv, want.vertices[i].uv) << "vertex " << i;
        EXPECT_EQ(got.vertices[i].color, want.vertices[i].color) << "vertex " << i;
    }
    EXPECT_EQ(got.indices, want.indices);
    ASSERT_EQ(got.batches.size(), want.batches.size());
    for (size_t i = 0; i < got.batches.size(); ++i) {
        EXPECT_EQ(got.batches[i].texture, want.batches[i].texture);
        EXPECT_EQ(got.batches[i].firstIndex, want.batches[i].firstIndex);
        EXPECT_EQ(got.batches[i].indexCount, want.batches[i].indexCount);
    }
}

TEST(TextMesh, AnUnchangedTextIsLaidOutOnceAndHandsOutTheSameMeshEveryFrame) {
    UiFixture ui;
    Text* t = MakeText(ui.canvasObject->transform(), "Score");
    const UiMesh first = Built(*t);
    // With an empty mesh the comparisons below would pass without testing anything.
    ASSERT_FALSE(first.indices.empty());
    // Moving the element moves its transform, not its rectangle.
    t->rectTransform()->SetAnchoredPosition({100, -40});
    ExpectSameMesh(Built(*t), first);
    // The renderer's frames of an idle screen, into the mesh it shares with every graphic.
    UiFixture::FullImage(ui.canvasObject->transform(), "Before");
    Renderer2D queue;
    UiRenderer renderer(&queue);
    for (int frame = 0; frame < 3; ++frame) {
        // Without this the vertices of earlier frames would add to the count checked after the
        // loop.
        queue.Clear();
        renderer.AfterLateUpdate();
        ui.Frame();
    }
    // The last frame alone: four vertices for the image, then the text's own.
    EXPECT_EQ(queue.vertices().size(), 4 + first.vertices.size());
    // One build serves both Built() calls, the move and the renderer's three frames.
    EXPECT_EQ(t->meshBuilds(), 1u);
}

TEST(TextMesh, EachThingTheMeshIsMadeOfBuildsItAgainAsAFreshTextWouldBe) {
    struct Case {
        // `change` is applied twice: to a text that has already built its mesh, and to a fresh one
        // before its first build. A property the kept mesh fails to watch shows up as a missing
        // build and as a difference between the two.
        const char* what;
        std::function<void(Text&)> change;
    };
    const Case cases[] = {
        {"string", [](Text& t) { t.text = "SCORE:130"; }},
        {"size", [](Text& t) { t.fontSize = 60; }},
        {"colour", [](Text& t) { t.color = Color{1, 0.5f, 0, 1}; }},
        {"alpha of a blink", [](Text& t) { t.color.a = 0.2f; }},
        {"alignment", [](Text& t) { t.alignment = TextAnchor::MiddleCenter; }},
        {"line spacing", [](Text& t) {
             // A single line has no gap for the spacing to widen, so the string gets a second line
             // too.
             t.text = "SCORE\n120";
             t.lineSpacing = 1.5f;
         }},
        {"outline", [](Text& t) { t.outline = true; }},
        {"shadow", [](Text& t) { t.shadow = true; }},
        {"effect colour", [](Text& t) {
             // The effect colour has nothing to show on until an effect is switched on.
             t.shadow = true;
             t.effectColor = Color{0, 0, 1, 1};
         }},
        {"effect distance", [](Text& t) {
             t.shadow = true;
             t.effectDistance = 9;
         }},
        {"rectangle size", [](Text& t) { t.rectTransform()->SetSizeDelta({200, 300}); }},
        {"rectangle corner", [](Text& t) { t.rectTransform()->SetPivot({0, 1}); }},
        {"raster scale", [](Text& t) { t.transform().SetLocalScale(Vec3{2.0f}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiFixture ui;
        Text* t = MakeText(ui.canvasObject->transform(), "Changed");
        Built(*t);
        c.change(*t);
        const UiMesh again = Built(*t);
        Built(*t);  // and the changed text is kept in turn
        // The first build and the one after the change; the third Built() call adds none.
        EXPECT_EQ(t->meshBuilds(), 2u);
        Text* fresh = MakeText(ui.canvasObject->transform(), "Fresh");
        c.change(*fresh);
        ExpectSameMesh(again, Built(*fresh));
    }
}

TEST(TextMesh, SettingTheFontAgainBuildsWithTheNewPageTextures) {
    UiFixture ui;
    Text* t = MakeText(ui.canvasObject->transform(), "Score");
    const UiMesh before = Built(*t);
    ASSERT_FALSE(before.batches.empty());
    Text::SetFont(Text::font());  // the same font: its page textures are made anew
    const UiMesh after = Built(*t);
    EXPECT_EQ(t->meshBuilds(), 2u);
    ASSERT_FALSE(after.batches.empty());
    // Neither the string nor any property of the text has changed, so a mesh kept on those grounds
    // alone would still name the old page texture.
    EXPECT_NE(after.batches[0].texture, before.batches[0].texture);
    EXPECT_EQ(after.batches[0].texture, Text::PageTexture(0));
}

// A new glyph reaches the page texture as its own block, flipped to the texture's bottom-up rows,
// and the texture stays one byte a pixel.
TEST(TextMesh, ANewGlyphMendsThePageTextureByItsBlockOnly) {
    UiFixture ui;
    Text* t = MakeText(ui.canvasObject->transform(), "Score");
    const UiMesh before = Built(*t);
    ASSERT_FALSE(before.batches.empty());
    const std::shared_ptr<Texture> page = Text::PageTexture(0);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->format(), TextureFormat::Coverage8);
    const uint64_t copied = page->version();
    GlyphAtlas& atlas = Text::font()->atlas();
    const int n = atlas.pageSize();

    t->text = "SCORE:120 \xE2\x82\xAC";  // a glyph this font has not drawn in these tests: the euro sign
    Built(*t);
    ASSERT_EQ(Text::PageTexture(0), page);
    const std::optional<TextureBlock> block = page->ChangedSince(copied);
    ASSERT_TRUE(block);
    EXPECT_GT(block->w, 0);
    EXPECT_LT(block->w * block->h, n * n / 16) << "a glyph's block, not the page";
    const std::vector<uint8_t>& coverage = atlas.PageCoverage(0);
    for (int y = block->y; y < block->y + block->h; ++y)
        for (int x = block->x; x < block->x + block->w; ++x)
            ASSERT_EQ(page->pixels()[size_t(y) * size_t(n) + size_t(x)], coverage[size_t(n - 1 - y) * size_t(n) + size_t(x)]);
}

// A text zooming in with its panel (and overshooting a little) keeps the raster of its own size;
// one grown well past it is drawn from a larger raster.
TEST(TextMesh, ScalingUnderTheCanvasKeepsTheRasterUnlessTheTextGrowsWellPastItsSize) {
    UiFixture ui;
    Text* t = MakeText(ui.canvasObject->transform(), "Zooming");
    t->text = "zoom";
    Built(*t);
    const GlyphAtlas& atlas = Text::font()->atlas();
    const uint64_t drawn = atlas.PageVersion(0);
    for (float scale : {0.05f, 0.3f, 0.7f, 1.0f, 1.1f, 1.2f}) {
        t->transform().SetLocalScale(Vec3(scale));
        Built(*t);
        EXPECT_EQ(atlas.PageVersion(0), drawn) << scale;
    }
    t->transform().SetLocalScale(Vec3(2.0f));
    Built(*t);
    EXPECT_GT(atlas.PageVersion(0), drawn);
}

TEST(UiMesh, AppendingOffsetsTheIndicesAndKeepsEachRunWithItsTexture) {
    const std::shared_ptr<Texture> blue = Texture::Create(1, 1);
    UiMesh other;
    other.AddRect({0, 0, 1, 1}, {0, 0, 1, 1}, Color::White());
    other.SetTexture(blue);
    other.AddRect({1, 0, 1, 1}, {0, 0, 1, 1}, Color::White());

    UiMesh mesh;
    mesh.AddRect({5, 5, 1, 1}, {0, 0, 1, 1}, Color::White());
    mesh.Append(other);
    // Three rectangles of four vertices each: one of the mesh's own and two appended.
    ASSERT_EQ(mesh.vertices.size(), 12u);
    EXPECT_EQ(mesh.vertices[4].position, other.vertices[0].position);
    // The plain rectangle joins the plain run before it; the blue one starts its own.
    ASSERT_EQ(mesh.batches.size(), 2u);
    EXPECT_EQ(mesh.batches[0].texture, nullptr);
    EXPECT_EQ(mesh.batches[0].indexCount, 12u);
    EXPECT_EQ(mesh.batches[1].texture, blue);
    // The plain run holds 6 of its own indices and 6 appended ones, so the blue run starts at 12.
    EXPECT_EQ(mesh.batches[1].firstIndex, 12u);
    EXPECT_EQ(mesh.batches[1].indexCount, 6u);
    // The mesh held 6 indices and 4 vertices before the append, so index k of `other` lands at 6 +
    // k and its value goes up by 4: vertex 5 there is vertex 9 here.
    for (size_t i = 6; i < mesh.indices.size(); ++i) EXPECT_EQ(mesh.indices[i], other.indices[i - 6] + 4) << i;
}

}  // namespace
}  // namespace ui_test
