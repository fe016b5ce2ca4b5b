// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Hit resolution: critical rolls, the damage floor, true damage, life steal, reflection,
// the bars and hit-point texts, the combat numbers and death, with scripted draws.
#include <filesystem>

#include "battle/victory.h"
#include "battle_board.h"
#include "state/numtext.h"

using namespace fz;
using namespace fz::test;

namespace {

using HitResolution = BoardTest;

// Rows fill this by position and may stop early, since the five stats from cri on default to "0".
// Reaching a later one means writing out those before it: a target that only reflects needs four
// "0" entries ahead of its "90".
struct Side {
    std::string atk, def, hp, maxhp;
    std::string cri = "0", crish = "0", xixue = "0", zhenshang = "0", fantan = "0";
};

// One scripted hit and what it must leave behind. The fields are filled by position, so a new one
// belongs at the end with a default, like the two flags, or the existing rows shift.
struct HitCase {
    const char* name;
    Side attacker;
    Side target;
    // A critical number takes a single draw, its drift, while the other kinds take an x and a
    // drift. That is why the critical rows list three draws and a plain hit lists four.
    std::vector<double> draws;  // r1, r2, then one pair (or one drift) per number shown
    std::string target_hp, target_text;
    std::string attacker_hp, attacker_text;  // text "" = left as it was
    std::vector<std::string> on_target, on_attacker;
    // The two flags are independent. With 60 normal and 10 true damage a target on 70 falls
    // exactly at 0, and its 90 % reflection of the 60 still takes 54 from an attacker on 50.
    bool target_falls = false, attacker_falls = false;
};

// Replaces the whole stat object, so anything that is not in Side, such as bat_sty, has to be set
// after this call.
shuxing_obj record(const Side& s) {
    shuxing_obj r = fighter(s.atk, s.def, s.hp, s.maxhp);
    r.cri = s.cri;
    r.crish = s.crish;
    r.xixue = s.xixue;
    r.zhenshang = s.zhenshang;
    r.fantan = s.fantan;
    return r;
}

// A monster hitting the character: no victory follows, so every case is about the hit alone.
const HitCase kCases[] = {
    {"NegativeDamageFloorsAtOneTenth",
     {"50", "0", "100", "100"},
     {"0", "60", "100", "100"},
     {999, 99, 0, 1},
     "99.9",
     "100/100",
     "100",
     "",
     {"-0.1"},
     {}},
    {"EqualAttackAndDefenceDealsZero",
     {"60", "0", "100", "100"},
     {"0", "60", "100", "100"},
     {999, 99, 0, 0},
     "100",
     "100/100",
     "100",
     "",
     {"-0.0"},
     {}},
    {"BothCriticalRollsAtFullChanceFloorBetweenThem",
     {"50", "0", "100", "100", "100", "0"},
     {"0", "60", "100", "100"},
     {0, 99, 1},
     "99.8",
     "100/100",
     "100",
     "",
     {"-0.2暴击"},
     {}},
    {"CriticalDoublesThenSecondRollAddsBonus",
     {"100", "0", "100", "100", "30", "15"},
     {"0", "60", "500", "500"},
     {299, 30, -1},
     "325",
     "325/500",
     "100",
     "",
     {"-175.0暴击"},
     {}},
    {"RollsJustAboveTheChanceMiss",
     {"100", "0", "100", "100", "30", "15"},
     {"0", "60", "500", "500"},
     {300, 31, 0, 0},
     "460",
     "460/500",
     "100",
     "",
     {"-40.0"},
     {}},
    {"TrueDamageIgnoresDefence",
     {"100", "0", "100", "100", "0", "0", "0", "10"},
     {"0", "40", "200", "200"},
     {999, 99, 1, -1, 0, 1},
     "130",
     "130/200",
     "100",
     "",
     {"-10.0真伤", "-60.0"},
     {}},
    {"LifeStealHealsHalfOfTheTotal",
     {"100", "0", "50", "100", "0", "0", "50", "10"},
     {"0", "40", "200", "200"},
     {999, 99, 0, 0, 1, 1, 0, 0},
     "130",
     "130/200",
     "85",
     "85/100",
     {"-10.0真伤", "-60.0"},
     {"+35吸血"}},
    {"LifeStealStopsAtMaximum",
     {"100", "0", "90", "100", "0", "0", "50", "10"},
     {"0", "40", "200", "200"},
     {999, 99, 0, 0, 0, 0, 0, 0},
     "130",
     "130/200",
     "100",
     "100/100",
     {"-10.0真伤", "-60.0"},
     {"+35吸血"}},
    {"ReflectionReturnsPartOfNonTrueDamage",
     {"100", "0", "100", "100", "0", "0", "0", "10"},
     {"0", "40", "200", "200", "0", "0", "0", "0", "90"},
     {999, 99, 0, 0, 1, -1, 0, 0},
     "130",
     "130/200",
     "46",
     "46/100",
     {"-10.0真伤", "-60.0"},
     {"-54反弹"}},
    {"ReflectionKillsAttackerWhileTargetTakesFullHit",
     {"100", "0", "50", "100", "0", "0", "0", "10"},
     {"0", "40", "200", "200", "0", "0", "0", "0", "90"},
     {999, 99, 0, 0, 0, 0, 0, 0},
     "130",
     "130/200",
     "0",
     "0/100",
     {"-10.0真伤", "-60.0"},
     {"-54反弹"},
     false,
     true},
    {"KillingBlowAndDeadlyReflectionTogether",
     {"100", "0", "50", "100", "0", "0", "0", "10"},
     {"0", "40", "70", "200", "0", "0", "0", "0", "90"},
     {999, 99, 0, 0, 0, 0, 0, 0},
     "0",
     "0/200",
     "0",
     "0/100",
     {"-10.0真伤", "-60.0"},
     {"-54反弹"},
     true,
     true},
};

// Test lists and failures name the case, not its bytes.
void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.name;
}
// Derives from the same board as HitResolution but is a class of its own, because the
// parameterised tests need the WithParamInterface base.
class HitCases : public BoardTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitCases, ResolvesInOrder) {
    const HitCase& c = GetParam();
    // References, not copies: the hit writes the new hit points into these objects, and the
    // expectations below read them back from there.
    auto& atk = fighter_of(monster)->p_shuxing;
    auto& tgt = fighter_of(hero)->p_shuxing;
    atk = record(c.attacker);
    atk.bat_sty = 1;
    tgt = record(c.target);
    // A marker text. It survives only if the hit never rewrites the attacker's label, which is
    // what an empty attacker_text stands for.
    monster->labels()[0]->set_text("before");
    // Queued in the order the hit consumes them: the two critical rolls first, then the draws of
    // each number. With cri 30 the first roll hits at 299 and misses at 300, the second hits at 30
    // and misses at 31.
    for (double d : c.draws) rnd->push(d);

    fighter_of(monster)->battle_jisuan(atk, tgt, 0);

    // Guards the number and order of draws. A number that is skipped, or a critical that draws an
    // x, would leave the count off even where the damage still came out right.
    EXPECT_EQ(rnd->left(), 0u) << "every scripted draw is used, no more";
    // The floor is for negative damage only: 50 against 60 gives -10 and costs 0.1, while 60
    // against 60 costs 0. It applies between the two critical steps, so -10 doubled is floored to
    // 0.1 and then doubled to 0.2, leaving 99.8.
    EXPECT_EQ(tgt.hp, c.target_hp);
    // The label shows rounded hit points while the record keeps the fraction: 99.9 of 100 reads
    // "100/100".
    EXPECT_EQ(hp_text(hero), c.target_text);
    // The bar follows the exact hit points and not the rounded text: 130 of 200 gives 0.65, and
    // 99.9 of 100 gives 0.999.
    EXPECT_FLOAT_EQ(bar(hero)->scale().x, to_f(c.target_hp) / to_f(c.target.maxhp));
    EXPECT_EQ(atk.hp, c.attacker_hp);
    EXPECT_EQ(hp_text(monster), c.attacker_text.empty() ? "before" : c.attacker_text);
    // Compares order as well as content: true damage comes before the normal damage, although its
    // draws and those of steal and reflection are all taken before the damage's.
    EXPECT_EQ(texts(numbers(hero)), c.on_target);
    EXPECT_EQ(texts(numbers(monster)), c.on_attacker);
    // Each label carries the number its words were made from.
    for (Node* card : {hero, monster})
        for (const Number& n : numbers(card)) {
            EXPECT_TRUE(n.carried) << n.text;
            EXPECT_EQ(number_text(n.number), n.text);
        }
    // A js of 1 marks a card whose fade has started, -1 one that stays. Both cards are checked, so
    // a fall on the wrong side fails too.
    EXPECT_EQ(fade_of(hero)->js, c.target_falls ? 1 : -1);
    EXPECT_EQ(fade_of(monster)->js, c.attacker_falls ? 1 : -1);
    // A monster's blow never leads to a victory, so nothing is saved.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir.path) / "cundang.json"));
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Rules, HitCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Where each number starts, how it drifts and in which colour, by kind.
TEST_F(HitResolution, CombatNumbersStartDriftAndColourByKind) {
    auto& atk = fighter_of(monster)->p_shuxing;
    auto& tgt = fighter_of(hero)->p_shuxing;
    // Chosen so that all four kinds appear in one hit: 100 - 40 = 60 normal plus 10 true makes 70,
    // half of which is the 35 stolen, and 90 % of the 60 is the 54 reflected.
    atk = record({"100", "0", "50", "100", "0", "0", "50", "10"});
    atk.bat_sty = 1;
    tgt = record({"0", "40", "200", "200", "0", "0", "0", "0", "90"});
    // r1 r2 | true: x drift | steal: x drift | reflect: x drift | damage: x drift
    draws({999, 99, 1, -1, -1, 1, 1, 0, -1, 1});
    fighter_of(monster)->battle_jisuan(atk, tgt, 0);

    auto on_target = numbers(hero);
    // Fatal on purpose, since the lines below index into the list.
    ASSERT_EQ(on_target.size(), 2u);
    EXPECT_EQ(on_target[0].number.kind, NumberKind::true_damage);
    EXPECT_EQ(on_target[0].number.value, 10);
    EXPECT_EQ(on_target[0].color, kGainGreen);
    EXPECT_EQ(on_target[0].x, 1);
    EXPECT_EQ(on_target[0].y, 0);
    // The drift is scaled from the draw: here -1 becomes -2. The normal damage turns 1 into 2, and
    // the life steal turns 1 into 3.
    EXPECT_EQ(on_target[0].drift, -2);
    EXPECT_EQ(on_target[1].number.kind, NumberKind::damage);
    EXPECT_EQ(on_target[1].number.value, 60);
    EXPECT_EQ(on_target[1].color, kWhite);
    EXPECT_EQ(on_target[1].x, -1);
    EXPECT_EQ(on_target[1].y, 20);
    EXPECT_EQ(on_target[1].drift, 2);
    auto on_attacker = numbers(monster);
    ASSERT_EQ(on_attacker.size(), 2u);
    EXPECT_EQ(on_attacker[0].text, "+35吸血");
    EXPECT_EQ(on_attacker[0].number.kind, NumberKind::life_steal);
    EXPECT_EQ(on_attacker[0].number.value, 35);
    EXPECT_EQ(on_attacker[0].color, kGainGreen);
    EXPECT_EQ(on_attacker[0].x, -1);
    EXPECT_EQ(on_attacker[0].y, -40);
    EXPECT_EQ(on_attacker[0].drift, 3);
    EXPECT_EQ(on_attacker[1].text, "-54反弹");
    EXPECT_EQ(on_attacker[1].number.kind, NumberKind::reflection);
    EXPECT_EQ(on_attacker[1].number.value, 54);
    EXPECT_EQ(on_attacker[1].color, kReflectGrey);
    EXPECT_EQ(on_attacker[1].x, 1);
    EXPECT_EQ(on_attacker[1].y, -40);
    EXPECT_EQ(on_attacker[1].drift, 0);
    // After the steal (50 + 35 = 85) the reflection takes 54 off: 31 left.
    EXPECT_EQ(atk.hp, "31");
    EXPECT_EQ(hp_text(monster), "31/100");
    EXPECT_FLOAT_EQ(bar(monster)->scale().x, 0.31f);

    // The first hit left 130. The stats zeroed below keep true damage, steal and reflection from
    // showing a number, so three draws are enough for this hit.
    tgt.hp = "200";
    draws({0, 1, 0});  // critical: only the drift is drawn
    atk.cri = "100";
    atk.zhenshang = "0";
    atk.xixue = "0";
    tgt.fantan = "0";
    fighter_of(monster)->battle_jisuan(atk, tgt, 0);
    // The newest number is the last one, so this picks the critical whether or not the earlier
    // numbers are still on the card.
    auto crit = numbers(hero).back();
    EXPECT_EQ(crit.text, "-240.0暴击");  // (60 x 2) x 2 + 0
    EXPECT_EQ(crit.number.kind, NumberKind::critical);
    EXPECT_EQ(crit.number.value, 240);
    EXPECT_EQ(crit.color, kCriticalRed);
    EXPECT_EQ(crit.x, 0);
    EXPECT_EQ(crit.y, -20);
    EXPECT_EQ(crit.drift, 0);
    EXPECT_EQ(rnd->left(), 0u);
}

// Two lunges at the same target resolve one after the other on the hit points written.
TEST_F(HitResolution, SecondHitReadsTheFirstHitsResult) {
    auto& atk = fighter_of(monster)->p_shuxing;
    auto& tgt = fighter_of(hero)->p_shuxing;
    atk = record({"30", "0", "100", "100"});
    atk.bat_sty = 1;
    tgt = record({"0", "10", "50", "50"});
    // Four draws for each of three hits: two rolls that miss the critical, then the x and drift of
    // the one number shown.
    draws({999, 99, 0, 0, 999, 99, 0, 0, 999, 99, 0, 0});
    fighter_of(monster)->battle_jisuan(atk, tgt, 0);
    fighter_of(monster)->battle_jisuan(atk, tgt, 0);
    // Each hit costs 30 - 10 = 20, so 50 goes to 30 and then 10. Had the second hit started from
    // the original value, 30 would be left.
    EXPECT_EQ(tgt.hp, "10");
    EXPECT_EQ(fade_of(hero)->js, -1);
    fighter_of(monster)->battle_jisuan(atk, tgt, 0);
    // 10 - 20 would be negative; the hit points stop at 0, and only this third hit starts the
    // fade.
    EXPECT_EQ(tgt.hp, "0");
    EXPECT_EQ(hp_text(hero), "0/50");
    EXPECT_EQ(fade_of(hero)->js, 1);
}

}  // namespace
