/*
 * Loads the result panel's reward asset and reads its fields from JSON.
 */
#include "game/rewards/AssetsCloseAnAccount.h"

#include "game/rewards/RewardRecord_internal.h"
#include "platform/core/Resources.h"

namespace GameMain::Runtime {

std::shared_ptr<AssetsCloseAnAccount> AssetsCloseAnAccount::Load(std::string_view path) {
    return eng::Resources::LoadConfig<AssetsCloseAnAccount>(path);
}

void from_json(const eng::Json& j, AssetsCloseAnAccount& asset) {
    asset.HaploidReward = RewardRecord::Amount(j, "HaploidReward");
    // Rows are appended below, so old ones are cleared first. A missing WinItem therefore leaves
    // the list empty, while one that is not a list throws.
    asset.WinItem.clear();
    if (auto it = j.find("WinItem"); it != j.end()) {
        if (!it->is_array()) throw std::runtime_error("field \"WinItem\": must be a list");
        for (const eng::Json& row : *it) {
            AssetCAA_WinItem item;
            item.Rate = RewardRecord::Whole(row, "Rate");
            item.Multiple = RewardRecord::Whole(row, "Multiple");
            asset.WinItem.push_back(item);
        }
    }
}

}  // namespace GameMain::Runtime
