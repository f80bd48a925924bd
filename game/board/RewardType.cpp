/*
 * Converts rewards to and from their names through one table indexed by the enum's value.
 */
#include "game/board/RewardType.h"

#include <array>

namespace GameMain::Runtime {
namespace {

// Entries must follow the order of RewardType: "gold" sits at index 1 because gold is 1.
constexpr std::array<std::string_view, 6> kRewardNames = {"empty",      "gold",        "propTime",
                                                          "propRepeal", "propExplode", "propUndo"};

}  // namespace

std::string_view RewardTypeName(RewardType type) {
    const int index = static_cast<int>(type);
    if (index < 0 || index >= static_cast<int>(kRewardNames.size())) return {};
    return kRewardNames[static_cast<size_t>(index)];
}

// The match is exact, so "Gold" gives nullopt.
std::optional<RewardType> ParseRewardType(std::string_view name) {
    for (size_t i = 0; i < kRewardNames.size(); ++i)
        if (kRewardNames[i] == name) return static_cast<RewardType>(i);
    return std::nullopt;
}

}  // namespace GameMain::Runtime
