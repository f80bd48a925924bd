#pragma once
// The five daily task kinds, also the order of a day's task records. The names are part of the
// stored keys ("WincurCount:3"), so they stay exactly as they are.
#include <string_view>

namespace GameMain::Runtime {

enum class TaskType {
    Login = 0,  // every start of the game
    Win = 1,    // every finished level, won or lost
    adv = 2,    // only the test panel
    prop = 3,   // every use of a prop
    box = 4,    // every time the reward bar fills up
};

inline constexpr int kTaskTypeCount = 5;

// The enumerator's name ("Win"); empty for a value outside the enumeration.
std::string_view TaskTypeName(TaskType type);

}  // namespace GameMain::Runtime
