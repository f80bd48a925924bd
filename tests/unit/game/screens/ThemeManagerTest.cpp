/*
 * Tests how the theme manager reads its asset, picks the item for the stored theme and loads and
 * releases the pictures. Some tests read the game's own asset; others first write a small one into
 * a folder that is searched ahead of it. The asset has to be written before the manager first
 * looks up an item, or after an Unload. Captured log errors show which rows were refused and which
 * pictures were looked for, and when.
 */
#include "game/screens/ThemeManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "game/data/ValueData.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Sprite.h"
#include "tests/unit/TestResources.h"

namespace GameMain::Runtime::test {
namespace {

using heap_test::GeneratedResources;

class ThemeManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Prefs::Install(store_.get());
        ValueData::ResetForTests();
        eng::RegisterRenderModule();
        eng::Resources::ClearRoots();
        eng::Resources::UnloadAll();
        // Created up front, because WriteAsset opens a file inside it and an ofstream makes no
        // folders.
        std::filesystem::create_directories(dir_ / "AssetsData");
        eng::Resources::AddRoot(dir_.string());
        eng::Resources::AddRoot(std::string(HEAP_SOURCE_DIR) + "/resources");
        eng::Resources::AddRoot(GeneratedResources());
    }
    void TearDown() override {
        eng::Resources::UnloadAll();
        eng::Resources::ClearRoots();
        // Done before the members are destroyed, so Prefs never points to a store that is gone.
        eng::Prefs::Install(nullptr);
        ValueData::ResetForTests();
        std::filesystem::remove_all(dir_);
    }
    // Puts an asset of our own in front of the game's.
    void WriteAsset(const std::string& text) { std::ofstream(dir_ / "AssetsData" / "AssetsDataTheme.json") << text; }

    eng::World world_;
    std::unique_ptr<eng::PrefStore> store_ = eng::PrefStore::OpenInMemory();
    // One folder per process: ctest runs this suite's tests side by side.
    std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() / ("heap_theme_manager_test_" + std::to_string(getpid()));
};

TEST_F(ThemeManagerTest, TheGameAssetHasEveryThemeWithAllSixPicturesAndAFreshPlayerGetsFantastic) {
    // Without the generated pictures the rows are still checked, and the pictures are passed over.
    const bool pictures = std::filesystem::exists(GeneratedResources() + "/Themes/Fantastic/card.png");
    ThemeManager* themes = ThemeManager::Instance();
    EXPECT_EQ(themes->CurrentItem().ThemeType, ThemeType::Fantastic);
    ASSERT_EQ(themes->Items().size(), static_cast<size_t>(kThemeTypeCount));
    for (int i = 0; i < kThemeTypeCount; ++i) {
        const auto type = static_cast<ThemeType>(i);
        const AssetsThemeItem& item = themes->GetItem(type);
        // A theme without a row would come back as the first row, so comparing the type tells a
        // real row from the fallback. Together with the count above it also rules out a second row
        // for a theme.
        EXPECT_EQ(item.ThemeType, type) << ThemeTypeName(type);
        if (!pictures) continue;
        for (const auto& sprite : {item.Bg, item.Plus, item.Bottom, item.Frame, item.Little_BG, item.Falt_BG})
            EXPECT_NE(sprite, nullptr) << ThemeTypeName(type);
    }
}

TEST_F(ThemeManagerTest, TheCurrentItemFollowsTheStoredThemeAtEveryCall) {
    ThemeManager* themes = ThemeManager::Instance();
    EXPECT_EQ(themes->CurrentItem().ThemeType, ThemeType::Fantastic);
    ValueData::SetCurrentTheme(ThemeType::plant);
    EXPECT_EQ(themes->CurrentItem().ThemeType, ThemeType::plant);
    ValueData::SetCurrentTheme(ThemeType::Island);
    EXPECT_EQ(themes->CurrentItem().ThemeType, ThemeType::Island);
}

TEST_F(ThemeManagerTest, TheFirstRowOfAThemeServesAndABadRowIsSkippedWithAnError) {
    // Two rows for Stone and one of an unknown type, with no pictures in any of them.
    WriteAsset(R"({"Items": [
        {"ThemeType": "Stone", "ThemeName": "first"},
        {"ThemeType": "Lava", "ThemeName": "not a theme"},
        {"ThemeType": "Stone", "ThemeName": "second"},
        {"ThemeType": "Fantastic", "ThemeName": "night"}]})");
    // Capturing starts before the first look-up, since that is when the asset is read and its
    // errors are logged.
    eng::Log::Capture log;
    ThemeManager* themes = ThemeManager::Instance();
    EXPECT_EQ(themes->GetItem(ThemeType::Stone).ThemeName, "first");
    // Four rows less the refused one: the second Stone stays in the list, though GetItem doesn't
    // reach it.
    EXPECT_EQ(themes->Items().size(), 3u);
    // The index counts from 0 in the file, so 1 is the Lava row.
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Items[1]"));
    EXPECT_EQ(themes->GetItem(ThemeType::Stone).Falt_BG, nullptr) << "a row without pictures";
}

TEST_F(ThemeManagerTest, APictureLoadsAtItsFirstLookAndOnlyOnceAndTheOthersOfItsThemeWait) {
    WriteAsset(R"({"Items": [
        {"ThemeType": "Fantastic", "ThemeName": "night"},
        {"ThemeType": "Stone", "ThemeName": "stone", "Plus": "Themes/NoSuchTheme/slot", "Bg": "Themes/NoSuchTheme/background"}]})");
    eng::Log::Capture log;
    ThemeManager* themes = ThemeManager::Instance();
    // Comparing names leaves the picture members untouched, which is why no error may have been
    // logged two lines on.
    EXPECT_EQ(themes->CurrentItem().ThemeName, "night");
    EXPECT_EQ(themes->GetItem(ThemeType::Stone).ThemeName, "stone");
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0) << "no picture is looked for by the look-up of its theme";
    // The comparison itself is the first look: it triggers the load, which fails and leaves null.
    EXPECT_EQ(themes->GetItem(ThemeType::Stone).Plus, nullptr);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Themes/NoSuchTheme/slot"));
    EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "Themes/NoSuchTheme/background")) << "the background waits for its own look";
    // The failed load is remembered, so a second look must leave this count as it is.
    const int errors = log.Count(eng::LogLevel::Error);
    EXPECT_EQ(themes->GetItem(ThemeType::Stone).Plus, nullptr);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), errors) << "a picture is looked for once";
}

TEST_F(ThemeManagerTest, TheThemeLeftLetsItsPicturesGoButItsThumbnailAndComesBackWhole) {
    if (!std::filesystem::exists(GeneratedResources() + "/Themes/Fantastic/background.png"))
        GTEST_SKIP() << "the pictures are not generated (build heap_pictures)";
    ThemeManager* themes = ThemeManager::Instance();
    const AssetsThemeItem& night = themes->CurrentItem();
    ASSERT_NE(night.Bg, nullptr);
    ASSERT_NE(night.Little_BG, nullptr);
    // A bare pointer for comparing identity later; it doesn't keep the thumbnail alive.
    const eng::Sprite* thumbnail = night.Little_BG.get();
    // Cached tells whether the sprite is loaded without loading it, and the path stays readable
    // either way.
    ASSERT_NE(eng::Resources::Cached<eng::Sprite>(night.Bg.path()), nullptr);

    ValueData::SetCurrentTheme(ThemeType::Stone);
    EXPECT_NE(themes->CurrentItem().Bg, nullptr);
    const AssetsThemeItem& left = themes->GetItem(ThemeType::Fantastic);
    // Asked by path on purpose: comparing left.Bg itself would be a look and would load the
    // background again.
    EXPECT_EQ(eng::Resources::Cached<eng::Sprite>(left.Bg.path()), nullptr) << "the background is let go";
    EXPECT_EQ(eng::Resources::Cached<eng::Sprite>(left.Falt_BG.path()), nullptr);
    // The same address as before shows that the thumbnail was kept and not loaded anew.
    EXPECT_EQ(left.Little_BG.get(), thumbnail) << "the themes grid keeps its thumbnails";

    ValueData::SetCurrentTheme(ThemeType::Fantastic);
    EXPECT_NE(themes->CurrentItem().Bg, nullptr) << "a theme chosen again loads its pictures again";
}

TEST_F(ThemeManagerTest, AThemeMissingFromTheAssetIsAnErrorAndFallsBackToTheFirstRow) {
    // Sky is first and Fantastic second, so getting "sky" shows that the fallback is the first row
    // and not the theme a fresh player starts with.
    WriteAsset(R"({"Items": [{"ThemeType": "Sky", "ThemeName": "sky"}, {"ThemeType": "Fantastic", "ThemeName": "night"}]})");
    eng::Log::Capture log;
    const AssetsThemeItem& item = ThemeManager::Instance()->GetItem(ThemeType::Winter);
    EXPECT_EQ(item.ThemeName, "sky");
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Winter"));
}

TEST_F(ThemeManagerTest, AnAssetThatCannotBeReadGivesAnItemWithoutPictures) {
    // In turn a value of the wrong type, text that isn't JSON, and an object without the Items
    // key.
    for (const char* text : {"{\"Items\": 3}", "{not json", "{}"}) {
        SCOPED_TRACE(text);
        WriteAsset(text);
        ThemeManager* themes = ThemeManager::Instance();
        // The manager may still hold what it read in the round before; after Unload the next
        // look-up reads the file just written.
        themes->Unload();
        eng::Log::Capture log;
        const AssetsThemeItem& item = themes->CurrentItem();
        // CurrentItem returns a reference, so even an unreadable asset must yield an item, here
        // one with null pictures.
        EXPECT_EQ(item.Bg, nullptr);
        EXPECT_EQ(item.Falt_BG, nullptr);
        EXPECT_GE(log.Count(eng::LogLevel::Error), 1);
        // The error has to give the full path, so that it is clear which root the bad file came
        // from.
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, (dir_ / "AssetsData" / "AssetsDataTheme.json").string()));
    }
}

}  // namespace
}  // namespace GameMain::Runtime::test
