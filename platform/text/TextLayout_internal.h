#pragma once
// Character classes for line breaking. No promises beyond TextLayout's needs.
namespace eng::text_internal {

bool IsSpace(char32_t c);
// Ideographs, kana, hangul and full-width forms: a line may break on either side.
bool IsCjk(char32_t c);
// Closing punctuation and small kana: never the first character of a line.
bool IsNoStart(char32_t c);
// Opening brackets and quotes: never the last character of a line.
bool IsNoEnd(char32_t c);

}  // namespace eng::text_internal
