#pragma once
// The theme catalogue: the pictures of each of the twelve themes, read once from the
// configuration asset "AssetsData/AssetsDataTheme" and kept for the run. Each picture loads at
// its first look: a theme's pictures take about 12 MB decoded, and the themes grid shows only
// the thumbnails of all twelve. Everything that paints with a theme asks for the current theme's
// item here and repaints on UpdateCurTheme.
//
// Asset format, one row per theme (sprites by resource path, ThemeType by enumerator name):
//     {"Items": [{"ThemeType": "Fantastic", "ThemeName": "Fantastic Night",
//                 "Bg": "Themes/Fantastic/background", "Plus": "...", "Bottom": "...",
//                 "Frame": "...", "Little_BG": "...", "Falt_BG": "..."}, ...]}
// A row with an unknown ThemeType is skipped with an error; a sprite that does not load stays
// null (the load logs why) and the rest of the row serves.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hub/MonoSingleton.h"
#include "game/data/ThemeType.h"
#include "platform/core/Json.h"

namespace eng {
struct Sprite;
}

namespace GameMain::Runtime {

// One picture of a theme by resource path, loaded at its first look and kept; reads as the
// sprite (null when the path is empty or the picture did not load, which the load logs).
class ThemePicture {
public:
    ThemePicture() = default;
    explicit ThemePicture(std::string path) : path_(std::move(path)) {}
    // A sprite made elsewhere (tests, tools) stands for the picture, in place of its path.
    ThemePicture& operator=(std::shared_ptr<eng::Sprite> sprite);

    const std::shared_ptr<eng::Sprite>& sprite() const;
    operator const std::shared_ptr<eng::Sprite>&() const { return sprite(); }
    eng::Sprite* get() const { return sprite().get(); }
    eng::Sprite* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const ThemePicture& p, std::nullptr_t) { return !p; }
    const std::string& path() const { return path_; }
    // Lets the picture go (also from the resource cache) until its next look; one set from a
    // sprite stays.
    void Release();

private:
    std::string path_;
    mutable std::shared_ptr<eng::Sprite> sprite_;
    mutable bool looked_ = false;
};

// One theme's pictures.
struct AssetsThemeItem {
    ::GameMain::Runtime::ThemeType ThemeType = ::GameMain::Runtime::ThemeType::Fantastic;
    std::string ThemeName;   // not read by the game
    ThemePicture Bg;         // play scene background
    ThemePicture Plus;       // one tray slot
    ThemePicture Bottom;     // level screen's bottom strip
    ThemePicture Frame;      // level screen's frame
    ThemePicture Little_BG;  // thumbnail in the themes grid
    ThemePicture Falt_BG;    // flat picture on level cards
};

// The asset's record. Rows that could not be read are not in Items.
struct AssetsDataTheme {
    std::vector<AssetsThemeItem> Items;
};
// Reads the record with the picture paths only (ThemeManager loads the sprites); never throws
// for a bad row (logged and skipped), only for a document that has no "Items" array.
void from_json(const eng::Json& j, AssetsDataTheme& data);

class ThemeManager : public MonoSingleton<ThemeManager> {
public:
    static constexpr const char* AssetsDataPath = "AssetsData/AssetsDataTheme";
    ~ThemeManager() override;

    // --- look-ups ---
    // The item of ValueData::CurrentTheme, read from the store at every call (no cache). When
    // the theme has changed since the last call, the theme before lets its pictures go, all but
    // its thumbnail: a background alone is 8 MB decoded, and a player tries one theme after another.
    const AssetsThemeItem& CurrentItem();
    // The first item whose ThemeType is `_type`. A theme missing from the asset logs
    // "主题资源中没有这个主题：<name>" and gives the first item of the asset (an item with no
    // pictures when the asset is empty or failed to load), so callers always get pictures or none.
    const AssetsThemeItem& GetItem(ThemeType _type);

    // --- the loaded asset ---
    // Loads the asset on first use (the pictures load as they are looked at). Empty when it
    // failed (logged once).
    const std::vector<AssetsThemeItem>& Items();
    // Forgets the loaded items so the next look-up reads the asset again (tests, tools).
    void Unload();

    std::vector<AssetsThemeItem> AssetsDataTheme;

protected:
    void OnDestroy() override;

private:
    void ReadAsset();  // the rows, their pictures not yet loaded

    bool loaded_ = false;  // the asset was read (successfully or not)
    std::optional<ThemeType> shown_;  // the theme of the last CurrentItem
};

}  // namespace GameMain::Runtime
