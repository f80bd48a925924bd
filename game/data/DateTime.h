#pragma once
// Local wall-clock date-times as the player data keeps them, and their text form. A DateTime is
// a system_clock time point that counts the local wall clock (what AppServices::Now gives), so
// its calendar fields are read without any zone conversion.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace Qel {

using DateTime = std::chrono::system_clock::time_point;

// --- text form ---
// "2026-12-22 19:50:04": the date and the time to the second (sub-seconds dropped).
std::string DateTimeToText(DateTime time);
// Reads exactly that form back; nullopt for anything else (bad digits, an impossible date,
// trailing text).
std::optional<DateTime> ParseDateTime(std::string_view text);

}  // namespace Qel
