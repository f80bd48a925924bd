#pragma once
// UTF-8 to code points and back. Decoding never fails: each ill-formed sequence (stray
// continuation byte, overlong form, surrogate, value past U+10FFFF, truncated tail) becomes
// one U+FFFD for its longest valid-looking prefix, the way browsers count replacements.
#include <string>
#include <string_view>

namespace eng::Utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// --- conversion ---
std::u32string Decode(std::string_view bytes);
// The same into `out` (its content replaced), reusing its memory: for text decoded every change.
void Decode(std::string_view bytes, std::u32string& out);
std::string Encode(std::u32string_view codePoints);
// Appends one code point; invalid values (surrogates, > U+10FFFF) append U+FFFD.
void Append(std::string& out, char32_t codePoint);

// --- counting ---
// Number of code points Decode would return, without building them.
size_t Length(std::string_view bytes);

}  // namespace eng::Utf8
