/*
 * Reads the theme rows from a JSON asset on first use and loads their pictures one by one when
 * asked for. ReadAsset fills the list, from_json turns rows into items that hold only paths, and
 * ThemePicture::sprite fetches a picture the first time it is wanted. CurrentItem remembers the
 * theme it was last asked to show, so that a change can release the old one's pictures. References
 * to items point into the shared list and end with Unload.
 */
#include "game/screens/ThemeManager.h"

#include "game/data/ValueData.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Resources.h"
#include "platform/log/Log.h"
#include "platform/render/Sprite.h"

namespace GameMain::Runtime {

HEAP_COMPONENT(ThemeManager);

namespace {

// The picture fields of a row, by name in the asset.
constexpr std::pair<const char*, ThemePicture AssetsThemeItem::*> kPictures[] = {
    {"Bg", &AssetsThemeItem::Bg},         {"Plus", &AssetsThemeItem::Plus},
    {"Bottom", &AssetsThemeItem::Bottom}, {"Frame", &AssetsThemeItem::Frame},
    {"Little_BG", &AssetsThemeItem::Little_BG}, {"Falt_BG", &AssetsThemeItem::Falt_BG}};

// A missing or null field gives "" in silence; a value of another type is logged and gives "" too.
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

// An assigned sprite has no path, so Release leaves it alone: there would be nothing to load it
// from again.
ThemePicture& ThemePicture::operator=(std::shared_ptr<eng::Sprite> sprite) {
    path_.clear();
    sprite_ = std::move(sprite);
    looked_ = true;
    return *this;
}

void ThemePicture::Release() {
    if (path_.empty()) return;
    // Drops this object's own hold before the unload; the next sprite() loads from the path again.
    sprite_.reset();
    looked_ = false;
    eng::Resources::Unload(path_);
}

const std::shared_ptr<eng::Sprite>& ThemePicture::sprite() const {
    if (!looked_) {
        // Set before the load, so a picture that fails is not tried again until Release.
        looked_ = true;
        if (!path_.empty()) sprite_ = eng::Resources::Load<eng::Sprite>(path_);
    }
    return sprite_;
}

void from_json(const eng::Json& j, AssetsDataTheme& data) {
    data.Items.clear();
    // A missing or non-array Items throws and costs the whole asset, caught in ReadAsset; a row
    // with a bad ThemeType costs only itself.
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
        for (const auto& [field, picture] : kPictures) item.*picture = ThemePicture(PathField(row, field));
        data.Items.push_back(std::move(item));
    }
}

ThemeManager::~ThemeManager() = default;

const std::vector<AssetsThemeItem>& ThemeManager::Items() {
    ReadAsset();
    return AssetsDataTheme;
}

void ThemeManager::ReadAsset() {
    if (!loaded_) {
        // Set before reading, so an asset that cannot be read is tried once and not on each call,
        // until Unload.
        loaded_ = true;
        // The record is read fresh (not the shared cache) so that Unload really re-reads it.
        if (std::optional<eng::Json> doc = eng::Resources::LoadJson(AssetsDataPath)) {
            try {
                // The full name is needed because the member AssetsDataTheme hides the type of the
                // same name.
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
    // The first match wins when two rows name the same theme; with no match the first row stands
    // in.
    for (AssetsThemeItem& item : AssetsDataTheme)
        if (item.ThemeType == _type) return item;
    eng::Log::Error("主题资源中没有这个主题：" + std::string(ThemeTypeName(_type)));
    if (AssetsDataTheme.empty()) return kNoPictures;
    return AssetsDataTheme.front();
}

const AssetsThemeItem& ThemeManager::CurrentItem() {
    const ThemeType current = ValueData::CurrentTheme();
    // Changing from theme A to B releases the pictures of A's rows except Little_BG, which is
    // kept. On the first call `shown_` is empty and nothing is released.
    if (shown_ && *shown_ != current) {
        ReadAsset();
        for (AssetsThemeItem& item : AssetsDataTheme) {
            if (item.ThemeType != *shown_) continue;
            for (const auto& [field, picture] : kPictures)
                if (picture != &AssetsThemeItem::Little_BG) (item.*picture).Release();
        }
    }
    shown_ = current;
    return GetItem(current);
}

void ThemeManager::Unload() {
    loaded_ = false;
    shown_.reset();
    AssetsDataTheme.clear();
}

void ThemeManager::OnDestroy() { MonoSingleton<ThemeManager>::OnDestroy(); }

}  // namespace GameMain::Runtime
