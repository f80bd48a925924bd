/*
 * Turns a wall-clock time point into fixed-width text and back. Writing floors to whole seconds
 * and splits off the day; reading moves one shared position through the text, field by field, then
 * checks the ranges and the calendar. Text written for a year from 0 to 9999 reads back as the
 * same second.
 */
#include "game/data/DateTime.h"

#include <charconv>
#include <cstdio>

namespace Qel {

using namespace std::chrono;

std::string DateTimeToText(DateTime time) {
    // floor rounds towards the past, so the time of day stays non-negative before 1970: half a
    // second before the epoch becomes 1969-12-31 23:59:59.
    const auto seconds = floor<std::chrono::seconds>(time);
    const auto dayStart = floor<days>(seconds);
    const year_month_day date{dayStart};
    const hh_mm_ss clock{seconds - dayStart};
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

namespace {

// Reads exactly `width` decimal digits at `pos`.
bool ReadNumber(std::string_view text, std::size_t& pos, std::size_t width, int& out) {
    if (pos + width > text.size()) return false;
    for (std::size_t i = pos; i < pos + width; ++i) {
        // Checking the digits first keeps a minus sign from reaching from_chars, which would
        // accept "-5" as a number.
        if (text[i] < '0' || text[i] > '9') return false;
    }
    std::from_chars(text.data() + pos, text.data() + pos + width, out);
    pos += width;
    return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

std::optional<DateTime> ParseDateTime(std::string_view text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    std::size_t pos = 0;
    const bool shaped = ReadNumber(text, pos, 4, y) && Expect(text, pos, '-') && ReadNumber(text, pos, 2, mo) &&
                        Expect(text, pos, '-') && ReadNumber(text, pos, 2, d) && Expect(text, pos, ' ') &&
                        ReadNumber(text, pos, 2, h) && Expect(text, pos, ':') && ReadNumber(text, pos, 2, mi) &&
                        Expect(text, pos, ':') && ReadNumber(text, pos, 2, s) && pos == text.size();
    if (!shaped || h > 23 || mi > 59 || s > 59) return std::nullopt;
    const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // Field widths alone let 2026-02-30 through; ok() refuses it because February has no such day.
    if (!date.ok()) return std::nullopt;
    return DateTime{sys_days{date} + hours{h} + minutes{mi} + seconds{s}};
}

}  // namespace Qel
