/*
 * Reads the balloon's reward rows from JSON and draws one by weight.
 */
#include "game/rewards/BalloonPanelConfig.h"

#include "game/rewards/RewardRecord_internal.h"
#include "platform/core/Resources.h"

namespace GameMain::Runtime {

std::shared_ptr<BalloonPanelConfig> BalloonPanelConfig::Load(std::string_view path) {
    return eng::Resources::LoadConfig<BalloonPanelConfig>(path);
}

BalloonPanelData BalloonPanelConfig::GetReward() {
    // The draw writes the weight sum into totalWeight on each call, so edits to the list count
    // from the next draw on. A negative index means no row was drawn.
    const int index = RewardRecord::DrawIndexByWeight(list, totalWeight);
    return index < 0 ? BalloonPanelData{} : list[static_cast<size_t>(index)];
}

void from_json(const eng::Json& j, BalloonPanelData& row) {
    // A row may leave out its kind and then counts as gold.
    row.rewardType = j.contains("rewardType") ? RewardRecord::Kind(j, "rewardType") : RewardType::gold;
    row.value = RewardRecord::Amount(j, "value");
    row.weight = RewardRecord::Amount(j, "weight");
}

void from_json(const eng::Json& j, BalloonPanelConfig& asset) {
    const eng::Json& rows = RewardRecord::Field(j, "list");
    if (!rows.is_array()) throw std::runtime_error("field \"list\": must be a list");
    // Rows are appended, so a reused object must start empty. A bad row throws with its zero-based
    // place, such as "list[0]: ...".
    asset.list.clear();
    for (size_t i = 0; i < rows.size(); ++i) {
        try {
            asset.list.push_back(rows[i].get<BalloonPanelData>());
        } catch (const std::exception& e) {
            throw std::runtime_error("list[" + std::to_string(i) + "]: " + e.what());
        }
    }
    asset.totalWeight = 0;
}

}  // namespace GameMain::Runtime
