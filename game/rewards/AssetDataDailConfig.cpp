/*
 * Reads the wheel's reward lists from JSON and draws from a list by weight. Load leads to the
 * from_json functions below, and the draw itself is left to RewardRecord, working on whichever
 * list the caller passes in.
 */
#include "game/rewards/AssetDataDailConfig.h"

#include "game/rewards/RewardRecord_internal.h"
#include "platform/core/Resources.h"

namespace GameMain::Runtime {

std::shared_ptr<AssetDataDailConfig> AssetDataDailConfig::Load(std::string_view path) {
    return eng::Resources::LoadConfig<AssetDataDailConfig>(path);
}

std::vector<AssetDataDailConfigData> AssetDataDailConfig::GetList() const { return list; }

int AssetDataDailConfig::GetRewardIndex(const std::vector<AssetDataDailConfigData>& DataList) {
    // The draw writes the weight sum here and it is then dropped, so the asset's totalWeight plays
    // no part in the chances.
    float total = 0;
    return RewardRecord::DrawIndexByWeight(DataList, total);
}

// Makes a draw of its own. To know both the slot and its reward, call GetRewardIndex once and
// index the list with the result, since calling both functions gives two unrelated draws.
AssetDataDailConfigData AssetDataDailConfig::GetReward(const std::vector<AssetDataDailConfigData>& DataList) {
    const int index = GetRewardIndex(DataList);
    return index < 0 ? AssetDataDailConfigData{} : DataList[static_cast<size_t>(index)];
}

void from_json(const eng::Json& j, AssetDataDailConfigData& row) {
    row.rewardType = RewardRecord::Kind(j, "rewardType");
    row.value = RewardRecord::Amount(j, "value");
    row.weight = RewardRecord::Amount(j, "weight");
}

namespace {
// A missing list reads as empty, but a field that is present and not a list is an error.
std::vector<AssetDataDailConfigData> Rows(const eng::Json& j, const char* name) {
    std::vector<AssetDataDailConfigData> rows;
    auto it = j.find(name);
    if (it == j.end()) return rows;
    if (!it->is_array()) throw std::runtime_error(std::string("field \"") + name + "\": must be a list");
    for (size_t i = 0; i < it->size(); ++i) {
        try {
            rows.push_back((*it)[i].get<AssetDataDailConfigData>());
        } catch (const std::exception& e) {
            // Adds the list name and the zero-based row to the message, so a bad third row of
            // gemList is reported as "gemList[2]: ...".
            throw std::runtime_error(std::string(name) + "[" + std::to_string(i) + "]: " + e.what());
        }
    }
    return rows;
}
}  // namespace

void from_json(const eng::Json& j, AssetDataDailConfig& asset) {
    if (!j.is_object()) throw std::runtime_error("must be an object");
    asset.totalWeight = j.contains("totalWeight") ? RewardRecord::Amount(j, "totalWeight") : 0.0f;
    asset.list = Rows(j, "list");
    asset.gemList = Rows(j, "gemList");
}

}  // namespace GameMain::Runtime
