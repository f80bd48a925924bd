#pragma once
// The twelve background themes. Stored by name, so the names (note the lower-case "plant") are
// part of the saved data; lists of unlocked themes store the numeric values.
#include <optional>
#include <string_view>

namespace GameMain::Runtime {

enum class ThemeType {
    Fantastic = 0,
    Stone = 1,
    Forest = 2,
    Garden = 3,
    Traffic = 4,
    Sky = 5,
    Winter = 6,
    Magic = 7,
    Seaside = 8,
    Suburb = 9,
    plant = 10,
    Island = 11,
};

inline constexpr int kThemeTypeCount = 12;

// --- names ---
// The enumerator's name ("Forest"); empty for a value outside the enumeration.
std::string_view ThemeTypeName(ThemeType type);
// The enumerator of a name, case-sensitive; nullopt for anything else.
std::optional<ThemeType> ParseThemeType(std::string_view name);

}  // namespace GameMain::Runtime
