// The loading bar makes the level screen (and for a new player the guide) and draws its glyphs
// in the current language: the first level, through its screens' opening animations and its
// counters, adds none to the atlas, and shows the screen made ahead.
#include <gtest/gtest.h>

#include "app/BenchGame.h"
#include "framework/UIManager.h"
#include "platform/text/Font.h"
#include "platform/ui/Text.h"

namespace app {
namespace {

TEST(FirstLevel, DrawsNoGlyphTheLoadingBarDidNotDraw) {
    struct Case {
        const char* language;
        bool tutorialDone;
    };
    for (const Case c : {Case{"en", true}, Case{"ja", false}}) {
        SCOPED_TRACE(c.language);
        std::string error;
        eng::Text::SetFont(eng::Font::Open(eng::Font::DefaultFaceFiles(), error));  // an empty atlas
        BenchGameSettings settings;
        settings.language = c.language;
        settings.tutorialDone = c.tutorialDone;
        auto game = BenchGame::Open(settings, error);
        ASSERT_TRUE(game) << error;
        ASSERT_TRUE(game->RunToLevelSelect());
        Qel::UIBase* made = Qel::UIManager::Instance().GetCanvas("UIGameMain");
        const eng::GlyphAtlas& atlas = eng::Text::font()->atlas();
        std::vector<uint64_t> versions;
        for (int page = 0; page < atlas.pageCount(); ++page) versions.push_back(atlas.PageVersion(page));

        game->StartLevel(30);
        game->Seconds(2.0f);
        EXPECT_EQ(Qel::UIManager::Instance().GetCanvas("UIGameMain"), made);
        EXPECT_TRUE(made && made->isOpen);
        ASSERT_EQ(atlas.pageCount(), static_cast<int>(versions.size()));
        for (int page = 0; page < atlas.pageCount(); ++page) EXPECT_EQ(atlas.PageVersion(page), versions[size_t(page)]) << page;
    }
    eng::Text::SetFont(nullptr);
}

}  // namespace
}  // namespace app
