#pragma once
// The theme catalogue: the pictures of each of the twelve themes, read once from the
// configuration asset "AssetsData/AssetsDataTheme" and kept for the run. A theme's pictures load
// at the first look-up of that theme (most runs show one or two of the twelve). Everything that
// paints with a theme asks for the current theme's item here and repaints on UpdateCurTheme.
//
// Asset format, one row per theme (sprites by resource path, ThemeType by enumerator name):
//     {"Items": [{"ThemeType": "Fantastic", "ThemeName": "Fantastic Night",
//                 "Bg": "Themes/Fantastic/background", "Plus": "...", "Bottom": "...",
//                 "Frame": "...", "Little_BG": "...", "Falt_BG": "..."}, ...]}
// A row with an unknown ThemeType is skipped with an error; a sprite that does not load stays
// null (the load logs why) and the rest of the row serves.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/MonoSingleton.h"
#include "game/data/ThemeType.h"
#include "platform/core/Json.h"

namespace eng {
class Sprite;
}

namespace GameMain::Runtime {

// One theme's pictures. A sprite is null when its picture did not load.
struct AssetsThemeItem {
    ::GameMain::Runtime::ThemeType ThemeType = ::GameMain::Runtime::ThemeType::Fantastic;
    std::string ThemeName;                 // not read by the game
    std::shared_ptr<eng::Sprite> Bg;       // play scene background
    std::shared_ptr<eng::Sprite> Plus;     // one tray slot
    std::shared_ptr<eng::Sprite> Bottom;   // level screen's bottom strip
    std::shared_ptr<eng::Sprite> Frame;    // level screen's frame
    std::shared_ptr<eng::Sprite> Little_BG;  // thumbnail in the themes grid
    std::shared_ptr<eng::Sprite> Falt_BG;    // flat picture on level cards

    // Resource paths of the six pictures in the order above ("" for none), as the asset gives them.
    std::array<std::string, 6> PicturePaths;
    bool PicturesLoaded = false;  // the sprites above were looked up from PicturePaths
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
    // The item of ValueData::CurrentTheme, read from the store at every call (no cache).
    const AssetsThemeItem& CurrentItem();
    // The first item whose ThemeType is `_type`. A theme missing from the asset logs
    // "主题资源中没有这个主题：<name>" and gives the first item of the asset (an item with no
    // pictures when the asset is empty or failed to load), so callers always get pictures or none.
    const AssetsThemeItem& GetItem(ThemeType _type);

    // --- the loaded asset ---
    // Loads the asset on first use, and every theme's pictures. Empty when it failed (logged once).
    const std::vector<AssetsThemeItem>& Items();
    // Forgets the loaded items so the next look-up reads the asset again (tests, tools).
    void Unload();

    std::vector<AssetsThemeItem> AssetsDataTheme;

protected:
    void OnDestroy() override;

private:
    void ReadAsset();  // the rows, without their pictures
    static void LoadPictures(AssetsThemeItem& item);

    bool loaded_ = false;  // the asset was read (successfully or not)
};

}  // namespace GameMain::Runtime
