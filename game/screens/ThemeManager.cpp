#include "game/screens/ThemeManager.h"

#include "game/data/ValueData.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Resources.h"
#include "platform/log/Log.h"
#include "platform/render/Sprite.h"

namespace GameMain::Runtime {

HEAP_COMPONENT(ThemeManager);

namespace {

// The picture fields in the order of AssetsThemeItem::PicturePaths.
constexpr const char* kPictureFields[] = {"Bg", "Plus", "Bottom", "Frame", "Little_BG", "Falt_BG"};
constexpr std::shared_ptr<eng::Sprite> AssetsThemeItem::* kPictures[] = {
    &AssetsThemeItem::Bg, &AssetsThemeItem::Plus, &AssetsThemeItem::Bottom,
    &AssetsThemeItem::Frame, &AssetsThemeItem::Little_BG, &AssetsThemeItem::Falt_BG};

std::string PathField(const eng::Json& row, const char* field) {
    auto it = row.find(field);
    if (it == row.end() || it->is_null()) return "";
    if (!it->is_string()) {
        eng::Log::Error(std::string(ThemeManager::AssetsDataPath) + ": field \"" + field + "\" must be a resource path");
        return "";
    }
    return it->get<std::string>();
}

// Stands in when the asset has no rows at all: no pictures, and Fantastic as its theme.
const AssetsThemeItem kNoPictures{};

}  // namespace

void from_json(const eng::Json& j, AssetsDataTheme& data) {
    data.Items.clear();
    const eng::Json& items = j.at("Items");
    if (!items.is_array()) throw std::runtime_error("field \"Items\" must be an array");
    for (size_t i = 0; i < items.size(); ++i) {
        const eng::Json& row = items[i];
        const std::string where = std::string(ThemeManager::AssetsDataPath) + ": Items[" + std::to_string(i) + "]";
        auto type = row.find("ThemeType");
        std::optional<ThemeType> parsed;
        if (type != row.end() && type->is_string()) parsed = ParseThemeType(type->get<std::string>());
        if (!parsed) {
            eng::Log::Error(where + ": ThemeType is not a theme name: " + (type == row.end() ? "missing" : type->dump()));
            continue;
        }
        AssetsThemeItem item;
        item.ThemeType = *parsed;
        if (auto name = row.find("ThemeName"); name != row.end() && name->is_string()) item.ThemeName = name->get<std::string>();
        for (size_t k = 0; k < item.PicturePaths.size(); ++k) item.PicturePaths[k] = PathField(row, kPictureFields[k]);
        data.Items.push_back(std::move(item));
    }
}

ThemeManager::~ThemeManager() = default;

const std::vector<AssetsThemeItem>& ThemeManager::Items() {
    ReadAsset();
    for (AssetsThemeItem& item : AssetsDataTheme) LoadPictures(item);
    return AssetsDataTheme;
}

void ThemeManager::LoadPictures(AssetsThemeItem& item) {
    if (item.PicturesLoaded) return;
    item.PicturesLoaded = true;
    for (size_t k = 0; k < item.PicturePaths.size(); ++k)
        if (!item.PicturePaths[k].empty()) item.*kPictures[k] = eng::Resources::Load<eng::Sprite>(item.PicturePaths[k]);
}

void ThemeManager::ReadAsset() {
    if (!loaded_) {
        loaded_ = true;
        // The record is read fresh (not the shared cache) so that Unload really re-reads it.
        if (std::optional<eng::Json> doc = eng::Resources::LoadJson(AssetsDataPath)) {
            try {
                AssetsDataTheme = doc->get<::GameMain::Runtime::AssetsDataTheme>().Items;
            } catch (const std::exception& e) {
                eng::Log::Error(eng::Resources::ResolvePath(AssetsDataPath, {".json"}) + ": " + eng::JsonErrorText(e));
                AssetsDataTheme.clear();
            }
        }
    }
}

const AssetsThemeItem& ThemeManager::GetItem(ThemeType _type) {
    ReadAsset();
    for (AssetsThemeItem& item : AssetsDataTheme)
        if (item.ThemeType == _type) {
            LoadPictures(item);
            return item;
        }
    eng::Log::Error("主题资源中没有这个主题：" + std::string(ThemeTypeName(_type)));
    if (AssetsDataTheme.empty()) return kNoPictures;
    LoadPictures(AssetsDataTheme.front());
    return AssetsDataTheme.front();
}

const AssetsThemeItem& ThemeManager::CurrentItem() { return GetItem(ValueData::CurrentTheme()); }

void ThemeManager::Unload() {
    loaded_ = false;
    AssetsDataTheme.clear();
}

void ThemeManager::OnDestroy() { MonoSingleton<ThemeManager>::OnDestroy(); }

}  // namespace GameMain::Runtime
