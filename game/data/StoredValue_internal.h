#pragma once
// Helpers of the player data for stored values it cannot read. Only the game writes these keys,
// but a damaged or hand-edited store must not crash the game: the reader logs the key once per
// bad value and falls back to the key's default.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace GameMain::Runtime::StoredValue {

// Logs an error naming `key` and the text it holds, once per distinct (key, text) in a run.
void ReportUnreadable(std::string_view key, std::string_view text);
// Logs a warning naming `key`, the number it holds and the one used instead, once per distinct
// (key, value) in a run.
void ReportOutOfRange(std::string_view key, long long value, long long used);
// Forgets which faults were reported, so a test sees its own log line.
void ForgetReported();

// A JSON array of integers ("[0,3,7]"); nullopt for any other text.
std::optional<std::vector<int>> ParseIntArray(std::string_view text);
// The compact JSON form of a list of integers: "[0,3,7]", "[]".
std::string IntArrayToJson(const std::vector<int>& values);

}  // namespace GameMain::Runtime::StoredValue
