/*
 * Maps themes to names and back through one table whose index is the enumerator's value, so
 * reordering it would change what stored names mean.
 */
#include "game/data/ThemeType.h"

#include <array>

namespace GameMain::Runtime {

namespace {
constexpr std::array<std::string_view, kThemeTypeCount> kNames = {
    "Fantastic", "Stone", "Forest", "Garden", "Traffic", "Sky",
    "Winter",    "Magic", "Seaside", "Suburb", "plant",  "Island",
};
}  // namespace

std::string_view ThemeTypeName(ThemeType type) {
    const int index = static_cast<int>(type);
    if (index < 0 || index >= kThemeTypeCount) return {};
    return kNames[static_cast<std::size_t>(index)];
}

std::optional<ThemeType> ParseThemeType(std::string_view name) {
    for (int i = 0; i < kThemeTypeCount; ++i) {
        // The match is exact: "plant" gives index 10, while "Plant" runs to the end.
        if (kNames[static_cast<std::size_t>(i)] == name) return static_cast<ThemeType>(i);
    }
    return std::nullopt;
}

}  // namespace GameMain::Runtime
