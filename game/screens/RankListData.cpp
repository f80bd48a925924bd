/*
 * Loads the leaderboard's names and pictures from JSON and hands out random ones. Load returns an
 * object even when the file is unusable, with empty lists in that case, so the two random getters
 * each have an answer for an empty list.
 */
#include "game/screens/RankListData.h"

#include "platform/core/Json.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/log/Log.h"
#include "platform/render/Sprite.h"

namespace GameMain::Runtime {

namespace {

// RandomName returns a reference, so its empty answer must be an object that outlives the call.
const std::string kNoName;

// The string entries of `list` under `key`; other entries are logged and skipped.
std::vector<std::string> ReadStrings(const eng::Json& root, const char* key, std::string_view file) {
    std::vector<std::string> out;
    const auto it = root.find(key);
    // A missing key and a value of the wrong kind both give an empty list, not an exception.
    if (it == root.end() || !it->is_array()) {
        eng::Log::Error(std::string(file) + ": \"" + key + "\" must be a list of texts");
        return out;
    }
    for (const eng::Json& entry : *it) {
        // The type is tested first, so only texts are read as texts; an empty one is refused as
        // well.
        if (entry.is_string() && !entry.get<std::string>().empty()) {
            out.push_back(entry.get<std::string>());
        } else {
            eng::Log::Error(std::string(file) + ": \"" + key + "\": not a text: " + entry.dump());
        }
    }
    return out;
}

}  // namespace

std::shared_ptr<RankListData> RankListData::Load(std::string_view path) {
    auto data = std::make_shared<RankListData>();
    std::optional<eng::Json> root = eng::Resources::LoadJson(path);
    if (!root || !root->is_object()) {
        // Only a wrong top level is reported here, not a load that returned nothing.
        if (root) eng::Log::Error(eng::Resources::ResolvePath(path, {".json"}) + ": the top level must be an object");
        return data;
    }
    const std::string file = eng::Resources::ResolvePath(path, {".json"});
    data->nameList = ReadStrings(*root, "nameList", file);
    for (const std::string& picture : ReadStrings(*root, "picList", file)) {
        // The load logs why a picture is missing; the others still serve.
        if (std::shared_ptr<eng::Sprite> sprite = eng::Resources::Load<eng::Sprite>(picture)) {
            data->picList.push_back(std::move(sprite));
        }
    }
    // Logged only: the data is still returned with whatever did load.
    if (data->nameList.empty() || data->picList.empty()) {
        eng::Log::Error(file + ": the leaderboard needs at least one name and one picture");
    }
    return data;
}

// Draws are independent, so names can repeat. The reference points into nameList and holds only
// while that list is unchanged.
const std::string& RankListData::RandomName() const {
    if (nameList.empty()) return kNoName;
    // The upper bound has to be exclusive for this index: three names give 0 to 2.
    return nameList[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(nameList.size())))];
}

// Null when no picture loaded, so callers must check.
std::shared_ptr<eng::Sprite> RankListData::RandomPic() const {
    if (picList.empty()) return nullptr;
    return picList[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(picList.size())))];
}

}  // namespace GameMain::Runtime
