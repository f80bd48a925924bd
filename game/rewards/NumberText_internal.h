#pragma once
// Amounts as the reward panels write them: the shortest decimal form (50, 12.5, 0.1).
#include <fmt/format.h>

#include <string>

namespace GameMain::Runtime {

inline std::string ShortNumber(float value) { return fmt::format("{}", value); }

}  // namespace GameMain::Runtime
