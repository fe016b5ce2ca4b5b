// The three text forms of game numbers and their parsers.
#include "state/numtext.h"

#include <gtest/gtest.h>

using namespace fz;

// Each row runs one float through all three forms. The expected text follows the stored float, not
// the literal: 3456789200.0f is held as 3456789248, so f0 and f1 print that value, while gen keeps
// eight significant digits and gives 3.4567892E+09.
TEST(NumText, Forms) {
    struct Case {
        float v;
        const char *f0, *f1, *gen;
    };
    const Case cases[] = {
        {50, "50", "50.0", "50"},
        {0.5f, "0", "0.5", "0.5"},
        {19.9f, "20", "19.9", "19.9"},
        {0.1f, "0", "0.1", "0.1"},
        {2750, "2750", "2750.0", "2750"},
        {1400000, "1400000", "1400000.0", "1400000"},
        {1e10f, "10000000000", "10000000000.0", "1E+10"},
        {3456789200.0f, "3456789248", "3456789248.0", "3.4567892E+09"},
        {0.0001f, "0", "0.0", "0.0001"},
        {0.00001f, "0", "0.0", "1E-05"},
        {-10, "-10", "-10.0", "-10"},
        {12345678, "12345678", "12345678.0", "12345678"},
        // Halves round to the even neighbour, as printf does.
        {1.5f, "2", "1.5", "1.5"},
        {2.5f, "2", "2.5", "2.5"},
        {-0.5f, "-0", "-0.5", "-0.5"},
        {0.25f, "0", "0.2", "0.25"},
        {0.75f, "1", "0.8", "0.75"},
        {3.4e38f, "339999995214436424907732413799364296704",
         "339999995214436424907732413799364296704.0", "3.4E+38"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(f0(c.v), c.f0) << c.v;
        EXPECT_EQ(f1(c.v), c.f1) << c.v;
        EXPECT_EQ(gen(c.v), c.gen) << c.v;
    }
}

// The whole text has to be a number: surrounding spaces pass, but an empty string, trailing
// letters or a fraction given to to_i throws ParseError. 99999999999 is well formed but does not
// fit 32 bits, and throws instead of wrapping.
TEST(NumText, ParsersAreStrict) {
    EXPECT_EQ(to_i("12"), 12);
    EXPECT_EQ(to_i(" -3 "), -3);
    EXPECT_FLOAT_EQ(to_f("2750.0"), 2750.0f);
    EXPECT_FLOAT_EQ(to_f("1E+10"), 1e10f);
    for (const char* bad : {"", "abc", "1.5", "12x", "99999999999"})
        EXPECT_THROW(to_i(bad), ParseError) << bad;
    for (const char* bad : {"", "x", "1.2.3", "--1"}) EXPECT_THROW(to_f(bad), ParseError) << bad;
}
