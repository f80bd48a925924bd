// The configuration assets read by game components: the theme catalogue (through ThemeManager)
// and the leaderboard's opponents (RankListData). The first input byte picks one, the rest is
// its file. Both promise to serve whatever the file holds: a theme item for every theme, and a
// name and a picture or none.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/GameFuzz.h"

#include "game/data/ThemeType.h"
#include "game/screens/RankListData.h"
#include "game/screens/ThemeManager.h"
#include "platform/core/World.h"

using namespace GameMain::Runtime;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view file = fuzz::Text(data + 1, size - 1);
    if (data[0] % 2 == 0) {
        fuzz::WriteResource(ThemeManager::AssetsDataPath, file);
        std::unique_ptr<eng::World> world = fuzz::MakeWorld();
        ThemeManager* themes = ThemeManager::Instance();
        themes->Unload();
        for (const AssetsThemeItem& item : themes->Items())
            FUZZ_CHECK(!ThemeTypeName(item.ThemeType).empty(), "a theme item of no theme");
        for (int i = 0; i < kThemeTypeCount; ++i) (void)themes->GetItem(static_cast<ThemeType>(i));
        (void)themes->CurrentItem();
        fuzz::DropWorld(world);
        fuzz::RemoveResource(ThemeManager::AssetsDataPath);
    } else {
        fuzz::WriteResource(RankListData::kResourcePath, file);
        std::shared_ptr<RankListData> rank = RankListData::Load();
        FUZZ_CHECK(rank, "the leaderboard's list is null");
        (void)rank->RandomName();
        (void)rank->RandomPic();
        fuzz::RemoveResource(RankListData::kResourcePath);
    }
    return 0;
}
