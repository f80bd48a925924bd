#include "framework/LanguageTable_internal.h"

#include <cstdint>

namespace Qel::language_internal {
namespace {

// The mark starts with a NUL, which no text of the table can hold (the reader refuses a raw one
// and the mark is written escaped), then a prefix and the index.
constexpr std::string_view kMarkPrefix = "\\u0000heaptrio-bad-text:";
constexpr std::string_view kMarkValue = std::string_view("\0heaptrio-bad-text:", 19);

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The value of the four hex digits at `at`, or -1.
int Hex4(std::string_view text, size_t at) {
    if (at + 4 > text.size()) return -1;
    int value = 0;
    for (size_t i = 0; i < 4; ++i) {
        const int d = HexDigit(text[at + i]);
        if (d < 0) return -1;
        value = value * 16 + d;
    }
    return value;
}

// The length of the well-formed UTF-8 sequence at `at`, or 0.
size_t Utf8Length(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t b0 = byte(at);
    size_t length;
    uint32_t lowest;
    if (b0 < 0x80) return 1;
    if (b0 >= 0xC2 && b0 <= 0xDF) length = 2, lowest = 0x80;
    else if (b0 >= 0xE0 && b0 <= 0xEF) length = 3, lowest = 0x800;
    else if (b0 >= 0xF0 && b0 <= 0xF4) length = 4, lowest = 0x10000;
    else return 0;
    if (at + length > text.size()) return 0;
    uint32_t cp = b0 & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(at + i) & 0x3F);
    }
    if (cp < lowest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

// Scans the string literal whose opening quote is at `open`; returns the index just past its
// closing quote (npos when it never closes) and sets `why` when its content is not text.
size_t ScanString(std::string_view text, size_t open, std::string& why) {
    size_t i = open + 1;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') return i + 1;
        if (static_cast<uint8_t>(c) < 0x20) {
            if (why.empty()) why = "a raw control character";
            ++i;
        } else if (c == '\\') {
            if (i + 1 >= text.size()) return std::string_view::npos;
            if (text[i + 1] != 'u') {
                i += 2;
                continue;
            }
            const int unit = Hex4(text, i + 2);
            if (unit < 0) {
                if (why.empty()) why = "a broken \\u escape";
                i += 2;
                continue;
            }
            i += 6;
            if (unit >= 0xDC00 && unit <= 0xDFFF) {
                if (why.empty()) why = "a lone surrogate";
            } else if (unit >= 0xD800 && unit <= 0xDBFF) {
                const int low = i + 1 < text.size() && text[i] == '\\' && text[i + 1] == 'u' ? Hex4(text, i + 2) : -1;
                if (low >= 0xDC00 && low <= 0xDFFF) i += 6;
                else if (why.empty()) why = "a lone surrogate";
            }
        } else {
            const size_t length = Utf8Length(text, i);
            if (length == 0) {
                if (why.empty()) why = "invalid UTF-8";
                ++i;
            } else {
                i += length;
            }
        }
    }
    return std::string_view::npos;
}

}  // namespace

std::string MarkBadStrings(std::string_view text, std::vector<BadString>& bad) {
    std::string out;
    out.reserve(text.size());
    int line = 1;
    size_t lineStart = 0;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            out += c;
            ++i;
            ++line;
            lineStart = i;
            continue;
        }
        if (c != '"') {
            out += c;
            ++i;
            continue;
        }
        std::string why;
        const size_t end = ScanString(text, i, why);
        if (end == std::string_view::npos) {
            // Never closed: a fault of the file's shape, for the reader to report.
            out.append(text.substr(i));
            break;
        }
        if (why.empty()) {
            out.append(text.substr(i, end - i));
        } else {
            bad.push_back({line, static_cast<int>(i - lineStart) + 1, why});
            out += '"';
            out += kMarkPrefix;
            out += std::to_string(bad.size() - 1);
            out += '"';
        }
        // A bad string may hold raw line breaks; the lines after it still count right.
        for (size_t k = i; k < end; ++k) {
            if (text[k] != '\n') continue;
            ++line;
            lineStart = k + 1;
        }
        i = end;
    }
    return out;
}

int MarkedIndex(std::string_view value) {
    if (value.substr(0, kMarkValue.size()) != kMarkValue) return -1;
    int index = 0;
    const std::string_view digits = value.substr(kMarkValue.size());
    if (digits.empty() || digits.size() > 9) return -1;
    for (char d : digits) {
        if (d < '0' || d > '9') return -1;
        index = index * 10 + (d - '0');
    }
    return index;
}

}  // namespace Qel::language_internal
