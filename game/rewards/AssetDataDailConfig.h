#pragma once
// The prize wheel's rewards, configuration asset "AssetDataDailConfig": one reward per slot of
// the wheel, drawn by weight. gemList and showProbability are carried; the wheel reads neither.
#include <memory>
#include <string_view>
#include <vector>

#include "game/board/RewardType.h"
#include "platform/core/Json.h"

namespace GameMain::Runtime {

struct AssetDataDailConfigData {
    RewardType rewardType = RewardType::empty;
    float value = 0;   // coins for gold; shown on the slot for every kind
    float weight = 0;  // relative chance, 0 or more
};

class AssetDataDailConfig {
public:
    static constexpr std::string_view kResourcePath = "AssetDataDailConfig";
    static constexpr int showProbability = 50;

    // The asset, or nullptr with the file and field logged.
    static std::shared_ptr<AssetDataDailConfig> Load(std::string_view path = kResourcePath);

    // A new list holding `list` in order.
    std::vector<AssetDataDailConfigData> GetList() const;
    // The weighted draw: r uniform in [0, total], the first element with r - weight <= 0 after
    // the weights before it are taken off; an all-zero reward (kind empty) when none qualifies.
    static AssetDataDailConfigData GetReward(const std::vector<AssetDataDailConfigData>& DataList);
    // The index GetReward's element has in `DataList`, -1 for the all-zero fallback.
    static int GetRewardIndex(const std::vector<AssetDataDailConfigData>& DataList);

    float totalWeight = 0;  // carried, not maintained
    std::vector<AssetDataDailConfigData> list;
    std::vector<AssetDataDailConfigData> gemList;
};

// Read by Resources::LoadConfig; throw naming the field.
void from_json(const eng::Json& j, AssetDataDailConfigData& row);
void from_json(const eng::Json& j, AssetDataDailConfig& asset);

}  // namespace GameMain::Runtime
