/*
 * Looks a kind's stored name up by its numeric value, so the table must keep the enumeration's
 * order: adv is index 2.
 */
#include "game/data/TaskType.h"

#include <array>

namespace GameMain::Runtime {

std::string_view TaskTypeName(TaskType type) {
    static constexpr std::array<std::string_view, kTaskTypeCount> kNames = {"Login", "Win", "adv", "prop", "box"};
    const int index = static_cast<int>(type);
    if (index < 0 || index >= kTaskTypeCount) return {};
    return kNames[static_cast<std::size_t>(index)];
}

}  // namespace GameMain::Runtime
