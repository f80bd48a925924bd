#pragma once
// Amounts as the reward panels write them: the shortest decimal form (50, 12.5, 0.1).
#include <charconv>
#include <string>

namespace GameMain::Runtime {

inline std::string ShortNumber(float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

}  // namespace GameMain::Runtime
