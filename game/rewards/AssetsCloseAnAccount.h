#pragma once
// The result panel's reward asset "AssetsCloseAnAccount": the coins a level pays before any
// multiplier. WinItem is carried as authored; the multiplier draw does not read it.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Json.h"

namespace GameMain::Runtime {

struct AssetCAA_WinItem {
    int Rate = 0;
    int Multiple = 0;
};

class AssetsCloseAnAccount {
public:
    static constexpr std::string_view kResourcePath = "AssetsCloseAnAccount";

    // The asset, or nullptr with the file and field logged.
    static std::shared_ptr<AssetsCloseAnAccount> Load(std::string_view path = kResourcePath);

    float HaploidReward = 0;              // coins, 0 or more
    std::vector<AssetCAA_WinItem> WinItem;
};

// Read by Resources::LoadConfig; throws naming the field.
void from_json(const eng::Json& j, AssetsCloseAnAccount& asset);

}  // namespace GameMain::Runtime
