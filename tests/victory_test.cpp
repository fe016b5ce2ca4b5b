// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Victory processing: kill experience of the growth weapons, gold and experience by map,
// one level at most, fruit drops within the map's cap, boss drops, the two stage bosses
// and the save after every victory.
#include "battle/victory.h"

#include <deque>
#include <nlohmann/json.hpp>

#include "battle/battle.h"
#include "battle/lanes.h"
#include "game_fixture.h"
#include "gear/wupin.h"
#include "platform/random.h"
#include "screen/zhuye.h"
#include "state/globe.h"
#include "state/numtext.h"
#include "state/save_store.h"
#include "state/slots.h"
#include "widgets/floating_text.h"
#include "world/ditu.h"

using namespace fz;
using namespace fz::test;

namespace {

const char* const kFirstStage =
    "恭喜你击败了!魔*曹操,游戏进入了第二阶段,如果你觉得你玩的很棒,请分享给你的朋友吧!";
const char* const kLastStage = "恭喜你击败了!魂·诸葛亮,游戏暂时结束啦!喜欢的话,请分享给你的朋友吧!";

struct Shown {
    std::string text;
    ui::Color color;
    float x, y, drift;
};

class Victory : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        boot();
        cmd("click but[24]");
        ticks(25);
    }
    Node* hero() { return zhuye::arry_but[+but::hero]; }
    battle* fighter_of(Node* c) { return c->get<battle>(); }
    std::vector<Node*>& enemies() { return globe::battle_sz.at(1); }

    // Lays out a fight on map i (boss or ordinary by its difficulty) without letting it run.
    void fight_on(int i) {
        juse().ditu_in = std::to_string(i);
        zhuye::bat_choose_battle();
    }
    // The character fells enemy wz with one plain blow; `after` are the draws victory
    // processing makes. Every draw must be used.
    void fell(int wz, std::initializer_list<double> after) {
        Node* target = enemies().at(static_cast<size_t>(wz));
        battle* h = fighter_of(hero());
        // No critical hit; the numbers the blow shows each draw their start and drift.
        std::deque<double> draws{999, 99};
        const shuxing_obj& me = h->p_shuxing;
        int numbers = 1 + (to_f(me.atk) * to_f(me.zhenshang) > 0) + (to_f(me.xixue) > 0) +
                      (to_f(fighter_of(target)->p_shuxing.fantan) > 0);
        for (int i = 0; i < numbers; ++i) draws.insert(draws.end(), {0, 0});
        draws.insert(draws.end(), after);
        auto script = std::make_unique<platform::ScriptedRandom>(draws);
        auto* rnd = script.get();
        host->set_random(std::move(script));
        fighter_of(target)->p_shuxing.hp = "0.1";
        h->battle_jisuan(h->p_shuxing, fighter_of(target)->p_shuxing, wz);
        EXPECT_EQ(rnd->left(), 0u);
        EXPECT_EQ(fighter_of(target)->p_shuxing.hp, "0");
        EXPECT_EQ(target->get<jianyin2>()->js, 1);
    }
    // The numbers now floating under a node, newest last.
    static std::vector<Shown> floating(Node* anchor) {
        std::vector<Shown> out;
        for (auto& e : anchor->children()) {
            if (e->alpha() != 1.0f) continue;
            auto* td = e->get<text_dis>();
            out.push_back({e->text(), e->label()->color, td->x_qs, td->y_qs, td->yxx});
        }
        return out;
    }
    static std::vector<std::string> texts(const std::vector<Shown>& v) {
        std::vector<std::string> out;
        for (auto& s : v) out.push_back(s.text);
        return out;
    }
    // The screen gives the character's drops and growth weapons lanes of their own.
    Node* drop_lane() { return RewardLanes::drops; }
    std::vector<Shown> weapon_numbers() {
        std::vector<Shown> out;
        for (Node* lane : RewardLanes::weapons)
            for (const Shown& s : floating(lane)) out.push_back(s);
        return out;
    }
    Node* reward_anchor() { return zhuye::arry_image[+image::reward_anchor]; }
    dang stored() { return JsonSaveLoadModule::LoadData("cundang.json").value(); }
    std::string gold() { return globe::cundang_data.wp_sz.at(0); }
};

TEST_F(Victory, GoldAndExperienceGrowWithTheMap) {
    struct Case {
        int map;
        int gold;
        const char* exp_number;
    };
    for (Case c : {Case{0, 1, "经验:+1"}, Case{9, 10, "经验:+10"}, Case{29, 30, "经验:+30"}}) {
        SCOPED_TRACE("map " + std::to_string(c.map));
        fight_on(c.map);
        int before = to_i(gold());
        fell(3, {999});
        EXPECT_EQ(to_i(gold()), before + c.gold);
        auto shown = floating(reward_anchor());
        ASSERT_GE(shown.size(), 2u);
        const Shown& g = shown[shown.size() - 2];
        const Shown& e = shown.back();
        EXPECT_EQ(g.text, "金币:+" + std::to_string(c.gold));
        EXPECT_EQ(e.text, c.exp_number);
        const ui::Vec3 at = enemies()[3]->pos();
        EXPECT_EQ(g.x, at.x);
        EXPECT_EQ(g.y, at.y);
        EXPECT_EQ(e.x, at.x);
        EXPECT_EQ(e.y, at.y + 40);
        EXPECT_EQ(g.color, kRewardBlue);
        EXPECT_EQ(e.color, kRewardBlue);
        EXPECT_EQ(g.drift, 0);
        EXPECT_EQ(cmd("text text[6]"), "\"金币:" + gold() + "\"");
        EXPECT_EQ(stored(), globe::cundang_data) << "saved after the victory";
    }
}

TEST_F(Victory, AtMostOneLevelPerVictory) {
    struct Case {
        const char *level, *jy;
        int map;
        const char *new_level, *new_jy, *panel;
    };
    const Case cases[] = {
        {"1", "3", 0, "1", "4.0", "经验:4.0/5"},
        {"1", "4", 0, "2", "0.0", "经验:0.0/10"},
        {"1", "4", 14, "2", "14.0", "经验:14.0/10"},
        {"12", "1199", 0, "13", "0.0", "经验:0.0/1450"},
        // Past the table's end the last threshold holds.
        {"88", "1399999", 0, "89", "0.0", "经验:0.0/1400000"},
        {"120", "1399990", 9, "121", "0.0", "经验:0.0/1400000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("level ") + c.level + " exp " + c.jy + " map " +
                     std::to_string(c.map));
        fight_on(c.map);
        juse().level = c.level;
        juse().jy = c.jy;
        fell(0, {999});
        EXPECT_EQ(juse().level, c.new_level);
        EXPECT_EQ(juse().jy, c.new_jy);
        EXPECT_EQ(cmd("text image[0]/text[1]"), std::string("\"等级:") + c.new_level + "\"");
        EXPECT_EQ(cmd("text image[0]/text[2]"), std::string("\"") + c.panel + "\"");
        EXPECT_EQ(stored().juese().level, c.new_level);
    }
}

TEST_F(Victory, GrowthWeaponsGainKillExperience) {
    auto& bag = globe::cundang_data.zhuangbei_sz;
    bag.push_back({"3", "1", "泣血", "50"});
    bag.push_back({"5", "1", "狂骨", "49"});
    bag.push_back({"7", "10", "迅捷", "7"});
    bag.push_back({"14", "2", "方天戟", "0"});
    fell(0, {999});
    EXPECT_EQ(bag[1].level, "2");
    EXPECT_EQ(bag[1].jy, "1");
    EXPECT_EQ(bag[2].level, "1");
    EXPECT_EQ(bag[2].jy, "50");
    EXPECT_EQ(bag[3].level, "10") << "at its cap nothing changes";
    EXPECT_EQ(bag[3].jy, "7");
    EXPECT_EQ(bag[4].level, "2");
    EXPECT_EQ(bag[4].jy, "1");
    auto shown = weapon_numbers();
    ASSERT_EQ(texts(shown), (std::vector<std::string>{"泣血+1", "狂骨+1", "方天戟+1"}));
    EXPECT_EQ(shown[0].y, -40);
    EXPECT_EQ(shown[1].y, -60);
    EXPECT_EQ(shown[2].y, -60);
    for (auto& s : shown) {
        EXPECT_EQ(s.x, 0);
        EXPECT_EQ(s.drift, 0);
        EXPECT_EQ(s.color, kGainGreen);
    }
    EXPECT_EQ(cmd("text image[3]/button[1]/text[1]"), "\"Lv 2\"") << "the bag shows the new level";
    EXPECT_EQ(stored().zhuangbei_sz, bag);
}

TEST_F(Victory, FruitDropsWithinTheMapsCap) {
    auto& counters = globe::cundang_data.diaoluo.at(0).ls_sz;
    auto& items = globe::cundang_data.wp_sz;
    // 200 in 1000: a roll of 200 drops nothing.
    fell(0, {200});
    EXPECT_EQ(counters, (std::vector<std::string>{"0", "0", "0", "0"}));
    // 199 drops; the third open fruit is 防御果实 (item 4).
    fell(1, {199, 2});
    EXPECT_EQ(counters, (std::vector<std::string>{"0", "0", "1", "0"}));
    EXPECT_EQ(items[4], "1");
    EXPECT_EQ(floating(drop_lane()).back().text, "防御果实+1");
    EXPECT_EQ(floating(drop_lane()).back().y, 20);
    EXPECT_EQ(floating(drop_lane()).back().color, kRewardBlue);
    EXPECT_EQ(cmd("text text[2]"),
              "\"攻击果实:0/6\\n血量果实:0/6\\n防御果实:1/6\\n经验果实:0/6\\n当前地图掉落[未满]\"");
    // Only fruits below the cap are drawn from.
    counters = {"6", "6", "5", "6"};
    fell(2, {0, 0});
    EXPECT_EQ(counters, (std::vector<std::string>{"6", "6", "6", "6"}));
    EXPECT_EQ(items[4], "2");
    EXPECT_EQ(cmd("text text[2]"),
              "\"攻击果实:6/6\\n血量果实:6/6\\n防御果实:6/6\\n经验果实:6/6\\n当前地图掉落[已满]\"");
    // All at the cap: the drop turns into a notice.
    fell(3, {0});
    EXPECT_EQ(counters, (std::vector<std::string>{"6", "6", "6", "6"}));
    EXPECT_EQ(items[4], "2");
    EXPECT_EQ(floating(drop_lane()).back().text, "当前地图掉落已满!");
    EXPECT_EQ(stored().diaoluo.at(0).ls_sz, counters);
}

TEST_F(Victory, FruitCapGrowsWithTheMap) {
    fight_on(9);
    auto& counters = globe::cundang_data.diaoluo.at(9).ls_sz;
    counters = {"14", "15", "15", "15"};
    fell(0, {0, 0});
    EXPECT_EQ(counters[0], "15");
    EXPECT_EQ(globe::cundang_data.diaoluo.at(0).ls_sz[0], "0");
}

TEST_F(Victory, BossDropsByChance) {
    const std::string gold_before = gold();
    const std::string jy_before = juse().jy;
    // 建业王座 drops 方天戟 on 30 of 100 draws: 30 misses.
    fight_on(35);
    fell(0, {30});
    EXPECT_EQ(globe::cundang_data.zhuangbei_sz.size(), 1u);
    fight_on(35);
    fell(0, {29});
    ASSERT_EQ(globe::cundang_data.zhuangbei_sz.size(), 2u);
    EXPECT_EQ(globe::cundang_data.zhuangbei_sz[1].zid, "14");
    EXPECT_EQ(stored().zhuangbei_sz, globe::cundang_data.zhuangbei_sz);
    // Already owned: the map says so, and the next message names the piece lost.
    fight_on(35);
    fell(0, {0});
    EXPECT_EQ(globe::cundang_data.zhuangbei_sz.size(), 2u);
    // (Standing on 建业王座 shows the maps walked to reach it: achievements come with it.)
    auto messages = nlohmann::json::parse(cmd("messages"));
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[messages.size() - 2], "建业王座已经拥有或者格子不够,掉落无效!");
    EXPECT_EQ(messages.back(), "未能收下:方天戟");
    for (size_t k = 0; k + 2 < messages.size(); ++k)
        EXPECT_EQ(messages[k].get<std::string>().rfind("获得成就:", 0), 0u) << messages[k];
    // 鬼嚎坡 drops the item 龙魂晶石.
    fight_on(33);
    fell(0, {9});
    EXPECT_EQ(globe::cundang_data.wp_sz[8], "1");
    EXPECT_EQ(stored().wp_sz[8], "1");
    EXPECT_NE(cmd("messages").find("龙魂晶石+1"), std::string::npos);
    // Bosses pay no gold or experience and leave the stage alone.
    EXPECT_EQ(gold(), gold_before);
    EXPECT_EQ(juse().jy, jy_before);
    EXPECT_EQ(globe::cundang_data.jieduan, "0");
    EXPECT_EQ(cmd("alpha image[5]"), "0");
}

TEST_F(Victory, StageBossesRaiseTheStageOnly) {
    struct Case {
        int map;
        const char *before, *after, *message;
    };
    const Case cases[] = {
        {kDituStageOneEnd, "0", "1", kFirstStage},
        {kDituStageOneEnd, "2", "2", kFirstStage},
        {kDituStageTwoEnd, "0", "2", kLastStage},
        {kDituStageTwoEnd, "1", "2", kLastStage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("map " + std::to_string(c.map) + " stage " + c.before);
        fight_on(c.map);
        globe::battle_bool = true;
        globe::cundang_data.jieduan = c.before;
        cmd("text text[7]");
        fell(0, {});  // no drop is drawn
        EXPECT_EQ(globe::cundang_data.jieduan, c.after);
        EXPECT_EQ(cmd("text text[7]"), std::string("\"") + c.message + "\"");
        EXPECT_EQ(cmd("alpha image[5]"), "1");
        EXPECT_FALSE(globe::battle_bool);
        EXPECT_EQ(stored().jieduan, c.after);
        cmd("click image[5]/button[0]");
    }
}

TEST_F(Victory, StillPaysWhenReflectionFellsTheCharacterToo) {
    Node* target = enemies()[0];
    fighter_of(target)->p_shuxing.fantan = "1000";
    fighter_of(hero())->p_shuxing.hp = "1";
    const int before = to_i(gold());
    // r1 r2 | reflection x drift | damage x drift | fruit roll
    host->set_random(
        std::make_unique<platform::ScriptedRandom>(std::deque<double>{999, 99, 0, 0, 0, 0, 999}));
    fighter_of(target)->p_shuxing.hp = "0.1";
    battle* h = fighter_of(hero());
    h->battle_jisuan(h->p_shuxing, fighter_of(target)->p_shuxing, 0);
    EXPECT_EQ(h->p_shuxing.hp, "0");
    EXPECT_EQ(hero()->get<jianyin2>()->js, 1);
    EXPECT_EQ(target->get<jianyin2>()->js, 1);
    EXPECT_EQ(to_i(gold()), before + 1);
    EXPECT_EQ(stored().wp_sz[0], gold());
}

// A character strong enough for the first stage boss, walked there from map 19.
TEST_F(Victory, FirstStageBossHaltsFightsUntilResumed) {
    globe::cundang_data.add_sx = {"100000", "100000", "40000"};
    juse().ditu_in = "19";
    zhuye::bat_choose_battle();
    ditu::ditu_dis();
    ASSERT_EQ(cmd("click but[8]"), "ok");
    ASSERT_EQ(cmd("text but[19]/text[0]"), "\"魔*曹操\"");
    ASSERT_EQ(cmd("click but[20]"), "ok");
    ASSERT_EQ(juse().ditu_in, "34");

    int t = 0;
    while (globe::cundang_data.jieduan == "0" && t < 500) {
        ticks(1);
        ++t;
    }
    ASSERT_EQ(globe::cundang_data.jieduan, "1") << "beaten within 10 s";
    EXPECT_EQ(cmd("text text[7]"), std::string("\"") + kFirstStage + "\"");
    EXPECT_EQ(cmd("alpha image[5]"), "1");
    EXPECT_EQ(stored().jieduan, "1");

    // Halted: the boss fades, nobody fights, no new fight is laid out.
    ticks(500);
    EXPECT_FALSE(globe::battle_bool);
    EXPECT_LE(to_f(cmd("alpha but[21]")), 0.0f);
    EXPECT_EQ(fighter_of(zhuye::arry_but[+but::boss])->p_shuxing.hp, "0");
    const std::string hero_hp = fighter_of(hero())->p_shuxing.hp;
    ticks(200);
    EXPECT_EQ(fighter_of(hero())->p_shuxing.hp, hero_hp);

    // The panel's own button leads to the resume cover, which restarts the fights.
    EXPECT_EQ(cmd("click image[5]/button[0]"), "ok");
    EXPECT_EQ(cmd("alpha image[5]"), "0");
    EXPECT_EQ(cmd("alpha but[31]"), "1");
    ticks(20);
    EXPECT_FALSE(globe::battle_bool);
    EXPECT_EQ(cmd("click but[31]"), "ok");
    EXPECT_EQ(cmd("alpha but[31]"), "0");
    ticks(5);
    EXPECT_EQ(cmd("text but[21]/text[0]"), "\"55000.0/55000.0\"") << "a new boss fight";
    EXPECT_EQ(cmd("alpha but[21]"), "1");
    ticks(25);
    EXPECT_TRUE(globe::battle_bool);
}

}  // namespace
