#pragma once
// Reading the language table so that one bad text costs only its own entry: a string that is not
// text (invalid UTF-8, a lone surrogate escape, a raw control character) would make the JSON
// reader refuse the whole table, and every label would read "Info".
#include <string>
#include <string_view>
#include <vector>

namespace Qel::language_internal {

// Where a bad string was, and why; never its raw bytes.
struct BadString {
    int line = 0;    // 1-based
    int column = 0;  // 1-based, in bytes
    std::string why;
};

// `text` with every bad string literal replaced by a mark the reader takes (MarkedIndex reads
// it back); `bad` gets one entry per mark, in order. Everything else is left byte for byte.
std::string MarkBadStrings(std::string_view text, std::vector<BadString>& bad);
// The index into `bad` of a marked string's value, or -1 for any other text.
int MarkedIndex(std::string_view value);

}  // namespace Qel::language_internal
