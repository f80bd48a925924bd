#pragma once
// The leaderboard's pool of made-up opponents: names and avatar pictures, read from the
// configuration asset "RankListData" (resources/RankListData.json):
//     {"nameList": ["Aiko", "Lars", ...], "picList": ["UI/Avatars/avatar_cat", ...]}
// picList holds sprite resource paths. The leaderboard needs at least one of each; a missing
// file, a bad row or a picture that does not load is logged with the file and the value, and
// what could be read still serves.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
struct Sprite;
}

namespace GameMain::Runtime {

struct RankListData {
    std::vector<std::string> nameList;                  // opponent names, shown as written
    std::vector<std::shared_ptr<eng::Sprite>> picList;  // avatars; pictures that failed are left out

    // --- loading ---
    // Reads the asset at `path`; never null (an unreadable asset gives empty lists, logged).
    static std::shared_ptr<RankListData> Load(std::string_view path = kResourcePath);
    static constexpr std::string_view kResourcePath = "RankListData";

    // --- drawing ---
    // A uniformly drawn entry; "" and null when the list is empty.
    const std::string& RandomName() const;
    std::shared_ptr<eng::Sprite> RandomPic() const;
};

}  // namespace GameMain::Runtime
