/*
 * Checks decoding, encoding and counting of UTF-8, for well-formed text and for broken bytes.
 * Decoding doesn't stop at an error but puts in a replacement character and goes on, and Length
 * must agree with the number of code points Decode gives.
 */
#include "platform/text/Utf8.h"

#include <gtest/gtest.h>

using namespace eng;

TEST(Utf8, WellFormedTextDecodesAndEncodesBackUnchanged) {
    const std::string text = "A\xC3\x97\xD0\x96\xE4\xB8\xAD\xF0\x9F\x98\x80";  // A × Ж 中 😀
    const std::u32string cps = Utf8::Decode(text);
    EXPECT_EQ(cps, (std::u32string{U'A', 0xD7, 0x416, 0x4E2D, 0x1F600}));
    EXPECT_EQ(Utf8::Encode(cps), text);
    // The 12 bytes are sequences of 1, 2, 2, 3 and 4 bytes, so five code points.
    EXPECT_EQ(Utf8::Length(text), 5u);
}

TEST(Utf8, EachIllFormedSequenceBecomesOneReplacementAndDecodingGoesOn) {
    const char32_t R = Utf8::kReplacement;
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string expected;
    };
    // A cut-off but valid beginning such as E4 B8 counts as one error. In E0 80 AF the second byte
    // can't follow E0, so each byte is an error of its own. Literals are split before "b" and "A"
    // because a hex escape would take those letters as digits.
    const Case cases[] = {
        {"stray continuation", "a\x80" "b", {U'a', R, U'b'}},
        {"overlong slash", "\xC0\xAF", {R, R}},
        {"overlong three-byte", "\xE0\x80\xAF", {R, R, R}},
        {"surrogate", "\xED\xA0\x80", {R, R, R}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"invalid lead", "\xFF" "x", {R, U'x'}},
        {"truncated at end", "\xE4\xB8", {R}},
        {"truncated before ASCII", "\xE4\xB8" "A", {R, U'A'}},
        {"nul kept", std::string("a\0b", 3), {U'a', 0, U'b'}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8::Decode(c.bytes), c.expected) << c.name;
        EXPECT_EQ(Utf8::Length(c.bytes), c.expected.size()) << c.name;
    }
}

TEST(Utf8, EncodingAnInvalidCodePointWritesTheReplacement) {
    EXPECT_EQ(Utf8::Encode(U"\xD800"), "\xEF\xBF\xBD");
    EXPECT_EQ(Utf8::Encode(std::u32string(1, char32_t{0x110000})), "\xEF\xBF\xBD");
}
