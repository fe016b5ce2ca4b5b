// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The three text forms of game numbers, the words of a fight's numbers, and the parsers.
#include "state/numtext.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "state/fight_number.h"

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

// The fixed forms against fmt's, which round the binary value exactly: halves, values just
// either side of them, the sign of nothing, the edge of the plain integer path and a sweep of
// float patterns of every magnitude.
TEST(NumText, FixedFormsAreFmtsRounding) {
    std::vector<float> values{0.0f,
                              -0.0f,
                              0.05f,
                              -0.05f,
                              0.15f,
                              0.25f,
                              0.35f,
                              0.45f,
                              0.95f,
                              -0.95f,
                              9.95f,
                              99.95f,
                              0x1p62f,
                              -0x1p62f,
                              0x1p61f,
                              0x1p63f,
                              std::numeric_limits<float>::denorm_min(),
                              std::numeric_limits<float>::max(),
                              -std::numeric_limits<float>::max()};
    for (int k = 0; k < 2000; ++k) {
        const float half = static_cast<float>(k) + 0.5f, tenth = static_cast<float>(k) / 10;
        for (float v : {half, tenth, tenth + 0.05f})
            for (float w : {v, std::nextafter(v, 0.0f), std::nextafter(v, 1e30f)})
                values.insert(values.end(), {w, -w});
    }
    for (uint64_t bits = 0; bits < (uint64_t{1} << 32); bits += 65537) {
        float v;
        const auto b = static_cast<uint32_t>(bits);
        std::memcpy(&v, &b, sizeof v);
        if (std::isfinite(v)) values.push_back(v);
    }
    for (float v : values) {
        ASSERT_EQ(f0(v), fmt::format("{:.0f}", static_cast<double>(v))) << v;
        ASSERT_EQ(f1(v), fmt::format("{:.1f}", static_cast<double>(v))) << v;
    }
}

TEST(NumText, ParsersAreStrict) {
    struct Case {
        const char* text;
        int64_t value;  // to_i64's
        bool is_int;    // fits 32 bits
    };
    // Plain digits are read at once; blanks, signs and the longest ones go the long way.
    const Case ints[] = {
        {"12", 12, true},
        {" -3 ", -3, true},
        {"0", 0, true},
        {"007", 7, true},
        {"+5", 5, true},
        {"\t8", 8, true},
        {"-0", 0, true},
        {"999999999", 999999999, true},
        {"2147483647", 2147483647, true},
        {"2147483648", 2147483648, false},
        {"99999999999", 99999999999, false},
        {"-2147483648", -2147483648LL, true},
        {"999999999999999999", 999999999999999999, false},
        {"9223372036854775807", 9223372036854775807, false},
    };
    for (const Case& c : ints) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(to_i64(c.text), c.value);
        EXPECT_EQ(is_int(c.text), c.is_int);
        if (c.is_int) {
            EXPECT_EQ(to_i(c.text), c.value);
        } else {
            EXPECT_THROW(to_i(c.text), ParseError);
        }
    }
    EXPECT_FLOAT_EQ(to_f("2750.0"), 2750.0f);
    EXPECT_FLOAT_EQ(to_f("1E+10"), 1e10f);
    for (const char* bad : {"", "abc", "1.5", "12x", "1 2", "１", "9223372036854775808"}) {
        EXPECT_THROW(to_i64(bad), ParseError) << bad;
        EXPECT_THROW(to_i(bad), ParseError) << bad;
        EXPECT_FALSE(is_int(bad)) << bad;
    }
    for (const char* bad : {"", "x", "1.2.3", "--1"}) EXPECT_THROW(to_f(bad), ParseError) << bad;
}

// Two texts are the same exactly when every byte is, whatever their length.
TEST(NumText, SameTextComparesEveryByte) {
    for (size_t n = 0; n <= 20; ++n) {
        const std::string a = std::string("1234567890.0987654321").substr(0, n);
        EXPECT_TRUE(same_text(a, std::string(a))) << n;
        EXPECT_FALSE(same_text(a, a + "0")) << n;
        for (size_t at = 0; at < n; ++at) {
            std::string b = a;
            b[at] = 'x';
            EXPECT_FALSE(same_text(a, b)) << n << " at " << at;
        }
    }
}

// The words of every kind of fight number, byte for byte, and the value they write: what the
// stacks weigh a number by is what the player reads of it.
TEST(NumText, FightNumbers) {
    struct Case {
        const char* id;
        FightNumber n;
        const char* text;
        float shown;
    };
    using K = NumberKind;
    const Case cases[] = {
        {"damage", {K::damage, 60, {}}, "-60.0", 60},
        {"damage of a tenth", {K::damage, 0.1f, {}}, "-0.1", 0.1f},
        {"damage of nothing", {K::damage, 0, {}}, "-0.0", 0},
        {"damage that rounds up", {K::damage, 4.96f, {}}, "-5.0", 5},
        {"damage that rounds to nothing", {K::damage, 0.04f, {}}, "-0.0", 0},
        {"damage beyond the plain form", {K::damage, 1e10f, {}}, "-10000000000.0", 1e10f},
        {"critical", {K::critical, 240, {}}, "-240.0暴击", 240},
        {"critical of a fifth", {K::critical, 0.2f, {}}, "-0.2暴击", 0.2f},
        {"critical halfway", {K::critical, 0.25f, {}}, "-0.2暴击", 0.2f},
        {"true damage", {K::true_damage, 10, {}}, "-10.0真伤", 10},
        {"true damage in tenths", {K::true_damage, 12.34f, {}}, "-12.3真伤", 12.3f},
        {"life steal", {K::life_steal, 35, {}}, "+35吸血", 35},
        {"life steal rounded", {K::life_steal, 35.5f, {}}, "+36吸血", 36},
        {"life steal halfway to even", {K::life_steal, 2.5f, {}}, "+2吸血", 2},
        {"reflection", {K::reflection, 54, {}}, "-54反弹", 54},
        {"reflection below one", {K::reflection, 0.4f, {}}, "-0反弹", 0},
        {"gold", {K::gold, 1, {}}, "金币:+1", 1},
        {"gold at the last map", {K::gold, 38, {}}, "金币:+38", 38},
        {"experience", {K::experience, 10, {}}, "经验:+10", 10},
        {"experience in its general form", {K::experience, 0.5f, {}}, "经验:+0.5", 0.5f},
        {"weapon", {K::weapon_kill, 1, "泣血"}, "泣血+1", 1},
        {"weapon of three characters", {K::weapon_kill, 1, "方天戟"}, "方天戟+1", 1},
        {"fruit", {K::item_drop, 1, "攻击果实"}, "攻击果实+1", 1},
        {"map full", {K::drops_full, 0, {}}, "当前地图掉落已满!", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(number_text(c.n), c.text);
        EXPECT_EQ(shown_value(c.n), c.shown);
    }
    // Rewards are the kinds from gold on; a hit's numbers are none.
    for (K k : {K::damage, K::critical, K::true_damage, K::life_steal, K::reflection})
        EXPECT_FALSE(is_reward(k)) << number_text({k, 1, {}});
    for (K k : {K::gold, K::experience, K::weapon_kill, K::item_drop, K::drops_full})
        EXPECT_TRUE(is_reward(k)) << number_text({k, 1, "x"});
}
