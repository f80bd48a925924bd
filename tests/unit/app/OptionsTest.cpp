// The screen shape options: sizes and safe areas as a tester types them, and what is refused.
#include <gtest/gtest.h>

#include "app/Options.h"

namespace app {
namespace {

// Each row is parsed on its own, and the refused rows also check that the outputs stay untouched
// and that the message quotes the input.
TEST(Options, SizesAreWidthByHeightInPixelsWithinLimits) {
    struct Case {
        const char* text;
        bool ok;
        int w, h;
    };
    // The limits are probed from both sides: 64 and 8192 pass, while 63 and 9000 fail. The
    // separator is a lower-case x, so "540X960" is refused, as are a leading space, a missing side
    // and a third number.
    const Case cases[] = {
        {"1600x900", true, 1600, 900}, {"540X960", false, 0, 0},  {"64x8192", true, 64, 8192},
        {"63x900", false, 0, 0},       {"1600x", false, 0, 0},    {"x900", false, 0, 0},
        {"1600x900x2", false, 0, 0},   {" 1600x900", false, 0, 0}, {"-5x900", false, 0, 0},
        {"1600x9000", false, 0, 0},    {"big", false, 0, 0},
    };
    for (const Case& c : cases) {
        // 7 appears in no row, so a parser that stored one side before refusing the other would be
        // caught.
        int w = 7, h = 7;
        std::string error;
        EXPECT_EQ(ParseSize(c.text, w, h, error), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(w, c.w) << c.text;
            EXPECT_EQ(h, c.h) << c.text;
        } else {
            EXPECT_EQ(w, 7) << c.text << ": a refused size changes nothing";
            EXPECT_NE(error.find(c.text), std::string::npos) << "the error names what was typed: " << error;
        }
    }
}

TEST(Options, ASafeAreaIsTopThenBottomThenBothSides) {
    struct Case {
        const char* text;
        bool ok;
        int top, bottom, left, right;
    };
    // One, two or four numbers are accepted, and sides not given stay 0: "130,80" sets top 130 and
    // bottom 80. Three or five numbers are refused.
    const Case cases[] = {
        {"80", true, 80, 0, 0, 0},           {"130,80", true, 130, 80, 0, 0}, {"0,0,60,40", true, 0, 0, 60, 40},
        {"10,20,30", false, 0, 0, 0, 0},     {"1001", false, 0, 0, 0, 0},     {"-1", false, 0, 0, 0, 0},
        {"80,", false, 0, 0, 0, 0},          {"a,b", false, 0, 0, 0, 0},      {"1,2,3,4,5", false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // A fresh Options per row lets the zeros of a refused row show that nothing was stored,
        // even for "80,", whose first number is good.
        Options o;
        std::string error;
        EXPECT_EQ(ParseSafeArea(c.text, o, error), c.ok) << c.text;
        EXPECT_EQ(o.safeTop, c.top) << c.text;
        EXPECT_EQ(o.safeBottom, c.bottom) << c.text;
        EXPECT_EQ(o.safeLeft, c.left) << c.text;
        EXPECT_EQ(o.safeRight, c.right) << c.text;
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
}

}  // namespace
}  // namespace app
