/*
 * Translates item kinds to names and back through one table kept in enum order, so both directions
 * agree.
 */
#include "game/board/ModelType.h"

#include <array>

namespace GameMain::Runtime {
namespace {

// Value of the first named kind: entry i belongs to value i + 5, so fish (22) is entry 17.
constexpr int kFirst = 5;
constexpr std::array<std::string_view, 20> kNames = {
    "animal", "car",          "aricraft",     "fruits",    "ball",      "square",  "cylindrictity",
    "cap",    "furniture",    "food",         "egg",       "childrenToy1", "childrenToy2", "sundries1",
    "sundries2", "musical",   "home",         "fish",      "slice",     "badPoint"};

}  // namespace

std::string_view ModelTypeName(ModelType type) {
    const int index = static_cast<int>(type) - kFirst;
    // Values 0 to 4 give a negative index, which must be caught before the cast to size_t.
    if (index < 0 || index >= static_cast<int>(kNames.size())) return {};
    return kNames[static_cast<size_t>(index)];
}

std::optional<ModelType> ParseModelType(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<ModelType>(kFirst + static_cast<int>(i));
    return std::nullopt;
}

}  // namespace GameMain::Runtime
