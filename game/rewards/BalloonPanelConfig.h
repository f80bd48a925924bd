#pragma once
// The balloon's rewards, configuration asset "BalloonPanelConfig": coin amounts drawn by weight.
#include <memory>
#include <string_view>
#include <vector>

#include "game/board/RewardType.h"
#include "platform/core/Json.h"

namespace GameMain::Runtime {

struct BalloonPanelData {
    RewardType rewardType = RewardType::empty;  // carried: the balloon always pays coins
    float value = 0;                            // coins
    float weight = 0;                           // relative chance, 0 or more
};

class BalloonPanelConfig {
public:
    static constexpr std::string_view kResourcePath = "BalloonPanelConfig";

    // The asset, or nullptr with the file and field logged.
    static std::shared_ptr<BalloonPanelConfig> Load(std::string_view path = kResourcePath);

    // Stores the sum of the weights in totalWeight, then draws: r uniform in [0, total], the
    // first element with r - weight <= 0 after the weights before it; all zero when none does.
    BalloonPanelData GetReward();

    float totalWeight = 0;
    std::vector<BalloonPanelData> list;
};

// Read by Resources::LoadConfig; throw naming the field.
void from_json(const eng::Json& j, BalloonPanelData& row);
void from_json(const eng::Json& j, BalloonPanelConfig& asset);

}  // namespace GameMain::Runtime
