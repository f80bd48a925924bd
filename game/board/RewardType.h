#pragma once
// What a reward pays, shared by every reward table of the game (reward bar, bubbles, prize
// wheel, balloon, daily tasks, prop offer). propRepeal refills the shuffle stock.
#include <optional>
#include <string_view>

namespace GameMain::Runtime {

enum class RewardType {
    empty = 0,        // nothing
    gold = 1,         // coins
    propTime = 2,     // extra-time props
    propRepeal = 3,   // shuffle props
    propExplode = 4,  // auto-match props
    propUndo = 5,     // undo props
};

// --- names ---
std::string_view RewardTypeName(RewardType type);  // "" for a value out of range
std::optional<RewardType> ParseRewardType(std::string_view name);

}  // namespace GameMain::Runtime
