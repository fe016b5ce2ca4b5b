// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The three text forms of game numbers, the words of a fight's numbers, and the parsers.
#include "state/numtext.h"

#include <gtest/gtest.h>

#include "state/fight_number.h"

using namespace fz;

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

TEST(NumText, ParsersAreStrict) {
    EXPECT_EQ(to_i("12"), 12);
    EXPECT_EQ(to_i(" -3 "), -3);
    EXPECT_FLOAT_EQ(to_f("2750.0"), 2750.0f);
    EXPECT_FLOAT_EQ(to_f("1E+10"), 1e10f);
    for (const char* bad : {"", "abc", "1.5", "12x", "99999999999"})
        EXPECT_THROW(to_i(bad), ParseError) << bad;
    for (const char* bad : {"", "x", "1.2.3", "--1"}) EXPECT_THROW(to_f(bad), ParseError) << bad;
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
