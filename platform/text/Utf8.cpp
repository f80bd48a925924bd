/*
 * Converts both ways between UTF-8 bytes and code points. Both forms of Decode and Length step
 * through the input with the same Next, so Length agrees with what Decode produces, replacements
 * included. Encode hands its code points one by one to Append. Nothing is kept between calls.
 */
#include "platform/text/Utf8.h"

namespace eng::Utf8 {
namespace {

// Decodes one code point at bytes[i]; advances i past the consumed bytes (at least one).
char32_t Next(std::string_view bytes, size_t& i) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int need = 0;
    char32_t cp = 0;
    // Bounds of the second byte exclude overlongs and surrogates up front, so a bad lead
    // consumes only itself and a bad second byte starts a new sequence.
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        cp = b0 & 0x0F;
        // After 0xE0 a second byte below 0xA0 would give a value under U+0800, which fits in two
        // bytes; after 0xED one above 0x9F would give a surrogate.
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        cp = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        ++i;
        return kReplacement;
    }
    ++i;
    for (int k = 0; k < need; ++k) {
        if (i >= bytes.size()) return kReplacement;
        const auto b = static_cast<unsigned char>(bytes[i]);
        // i stays on the offending byte, which is then read as a possible lead: E2 82 41 gives one
        // U+FFFD, then 'A'.
        if (b < lo || b > hi) return kReplacement;
        lo = 0x80;
        hi = 0xBF;
        cp = (cp << 6) | (b & 0x3F);
        ++i;
    }
    return cp;
}

}  // namespace

std::u32string Decode(std::string_view bytes) {
    std::u32string out;
    Decode(bytes, out);
    return out;
}

void Decode(std::string_view bytes, std::u32string& out) {
    out.clear();
    // A code point takes at least one byte, so the byte count is enough room and the loop never
    // reallocates.
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) out.push_back(Next(bytes, i));
}

size_t Length(std::string_view bytes) {
    size_t n = 0;
    for (size_t i = 0; i < bytes.size(); ++n) Next(bytes, i);
    return n;
}

void Append(std::string& out, char32_t cp) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // U+20AC becomes E2 82 AC: the top four bits, then two groups of six.
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Encode(std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t cp : codePoints) Append(out, cp);
    return out;
}

}  // namespace eng::Utf8
