// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The character's attributes: single-precision sums, their text forms and the panel.
#include "gear_fixture.h"

using namespace fz;
using namespace fz::test;

namespace {
class Attributes : public GearTest {
  protected:
    // Reads the nine labels as they stand, title first, without refreshing them; a test that
    // changes the record must have the panel redrawn before it calls this.
    std::vector<std::string> panel() {
        std::vector<std::string> out;
        for (int k = 0; k <= 8; ++k)
            out.push_back(text("image[0]/text[" + std::to_string(k) + "]"));
        return out;
    }
};
}  // namespace

TEST_F(Attributes, NewGamePanelIsALevelOneCharacterWithAHelmet) {
    // The starting gear shows only in the defence: 5.0 here against 2.0 with an empty bag in the
    // next test.
    EXPECT_EQ(panel(),
              (std::vector<std::string>{"角色属性", "等级:1.0", "经验:0/5", "攻击:4.0", "血量:20.0",
                                        "速度:50", "防御:5.0", "暴击:0.0", "吸血:0.0"}));
}

TEST_F(Attributes, EmptyBagAtLevelOneGivesTheBaseRecord) {
    set_bag({});
    // Level one alone gives 4 attack, 20 health and 2 defence, amounts that grow with the level,
    // while the speed of 50 does not. Speeds and fantan are written without a decimal, the other
    // figures with one.
    shuxing_obj r = zhuye::chushihua_juese();
    EXPECT_EQ(r.bat_sty, 0);
    EXPECT_FALSE(r.name.has_value());
    EXPECT_EQ(r.level, "1.0");
    EXPECT_EQ(r.atk, "4.0");
    EXPECT_EQ(r.hp, "20.0");
    EXPECT_EQ(r.maxhp, "20.0");
    EXPECT_EQ(r.def, "2.0");
    EXPECT_EQ(r.sudu, "50");
    EXPECT_EQ(r.dsudu, "50");
    EXPECT_EQ(r.cri, "0.0");
    EXPECT_EQ(r.crish, "0.0");
    EXPECT_EQ(r.xixue, "0.0");
    EXPECT_EQ(r.d_swei, "0.0");
    EXPECT_EQ(r.zhenshang, "0.0");
    EXPECT_EQ(r.fanshang, "0.0");
    EXPECT_EQ(r.fantan, "0");
}

TEST_F(Attributes, LevelBagAndFruitAddUp) {
    rec().juese().level = "7";
    // The third number counts half a point of defence each, so 3 gives the 1.5 in the defence sum
    // below.
    rec().add_sx = {"5", "2", "3"};
    // 极品剑 Lv 3, 迅捷 Lv 10, 遇强则强 Lv 2, 方天戟 Lv 4, 泣血 Lv 6.
    set_bag({{11, 3}, {7, 10}, {9, 2}, {14, 4}, {3, 6}});
    shuxing_obj r = zhuye::chushihua_juese();
    EXPECT_EQ(r.level, "7.0");
    // The sums run level, gear, then fruit. At level 7 the level's share is 7 × 4 = 28 attack, 7 ×
    // 2 = 14 defence and 7 × 20 = 140 health.
    EXPECT_EQ(r.atk, "1218.0");  // 28 + 180 + 1000 + 10
    EXPECT_EQ(r.def, "265.5");   // 14 + 250 + 1.5
    EXPECT_EQ(r.hp, "5160.0");   // 140 + 5000 + 20
    EXPECT_EQ(r.sudu, "76");     // 50 + 10 + 16
    EXPECT_EQ(r.xixue, "26.0");  // 20 + 6
    EXPECT_EQ(r.cri, "20.0");
    EXPECT_EQ(r.d_swei, "20.0");
    EXPECT_EQ(r.zhenshang, "4.0");
    EXPECT_EQ(r.maxhp, r.hp);
    EXPECT_EQ(panel(), (std::vector<std::string>{"角色属性", "等级:7.0", "经验:0/350",
                                                 "攻击:1218.0", "血量:5160.0", "速度:76",
                                                 "防御:265.5", "暴击:20.0", "吸血:26.0"}));
}

TEST_F(Attributes, SumsAreSinglePrecision) {
    // 16777217 has no float of its own; a double sum would give 67108868.
    rec().juese().level = "16777217";
    set_bag({});
    shuxing_obj r = zhuye::chushihua_juese();
    // From 2^24 = 16777216 on, floats lie 2 apart, so the stored level falls back to 2^24, and
    // four times that is 67108864.
    EXPECT_EQ(r.level, "16777216.0");
    EXPECT_EQ(r.atk, "67108864.0");
    // 2 + 0.5 × 0.3 lands just above 2.15 in single precision (just below in double).
    rec().juese().level = "1";
    rec().add_sx = {"0", "0", "0.3"};
    // The one-decimal text makes the tiny difference visible: just above 2.15 prints 2.2, just
    // below would print 2.1.
    EXPECT_EQ(zhuye::chushihua_juese().def, "2.2");
}

TEST_F(Attributes, ExperienceLineUsesTheIntegerLevelAndHoldsPastTheTable) {
    struct Case {
        std::string level, jy, line;
    };
    // The experience is shown as stored, "12.0" or "0" alike. The amount needed stays at 1400000
    // however high the level, so level 200 must not read past the table.
    for (const Case& c : {Case{"1", "3.5", "经验:3.5/5"}, Case{"52", "0", "经验:0/1400000"},
                          Case{"88", "12.0", "经验:12.0/1400000"},
                          Case{"89", "0", "经验:0/1400000"}, Case{"200", "7", "经验:7/1400000"}}) {
        rec().juese().level = c.level;
        rec().juese().jy = c.jy;
        refresh();
        EXPECT_EQ(text("image[0]/text[2]"), c.line) << c.level;
    }
}

// Each bad value is taken back before the next is set, so every throw has a single cause.
TEST_F(Attributes, BadStoredTextsThrowInsteadOfGuessing) {
    rec().add_sx[1] = "ten";
    EXPECT_THROW(zhuye::chushihua_juese(), ParseError);
    rec().add_sx[1] = "0";
    rec().zhuangbei_sz.push_back(class_zb{"21", "1", "?", "0"});
    EXPECT_THROW(zhuye::chushihua_juese(), std::out_of_range);
    rec().zhuangbei_sz.pop_back();
    rec().juese().level = "0";
    // Zero parses as a number, so the failure is out_of_range and not ParseError. Both calls stand
    // inside the check, which accepts the throw from either.
    EXPECT_THROW(zhuye::juese_xinxi(zhuye::chushihua_juese()), std::out_of_range);
}
