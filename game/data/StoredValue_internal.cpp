/*
 * Reports stored values that cannot be used and turns integer lists into JSON text and back. Both
 * report functions share one set of entries already logged, so a bad value met on every read is
 * logged once, until ForgetReported empties the set. The parser logs nothing itself: it returns
 * nullopt and leaves the report and the default to its caller.
 */
#include "game/data/StoredValue_internal.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/log/Log.h"

namespace GameMain::Runtime::StoredValue {

namespace {
std::set<std::string>& Reported() {
    static std::set<std::string> reported;
    return reported;
}
}  // namespace

void ReportUnreadable(std::string_view key, std::string_view text) {
    std::string entry = std::string(key) + "=" + std::string(text);
    if (!Reported().insert(entry).second) return;
    eng::Log::Error("存储的值无法读取，改用默认值：" + entry);
}

void ReportOutOfRange(std::string_view key, long long value, long long used) {
    std::string entry = std::string(key) + "=" + std::to_string(value);
    if (!Reported().insert(entry).second) return;
    eng::Log::Warning("存储的值超出范围，改用" + std::to_string(used) + "：" + entry);
}

void ForgetReported() { Reported().clear(); }

std::optional<std::vector<int>> ParseIntArray(std::string_view text) {
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!parsed.is_array()) return std::nullopt;
    std::vector<int> values;
    values.reserve(parsed.size());
    for (const nlohmann::json& element : parsed) {
        if (!element.is_number_integer()) return std::nullopt;
        // nlohmann keeps non-negative integers as unsigned, and one above INT64_MAX would not
        // survive a read as int64, so they get their own test. One bad element rejects the whole
        // list: "[0,2147483648]" gives nullopt.
        if (element.is_number_unsigned()) {
            if (element.get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX)) return std::nullopt;
        } else {
            const auto value = element.get<std::int64_t>();
            if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
        }
        values.push_back(element.get<int>());
    }
    return values;
}

std::string IntArrayToJson(const std::vector<int>& values) { return nlohmann::json(values).dump(); }

}  // namespace GameMain::Runtime::StoredValue
