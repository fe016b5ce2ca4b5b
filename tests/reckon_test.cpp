// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The reckoning of a fight: it agrees with fighting there, it leaves the game's random source
// alone, and the console gives it for the four directions and the boss.
#include "battle/reckon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>

#include "battle/card.h"
#include "game_fixture.h"
#include "gear/zhuangbei.h"
#include "screen/reckoning.h"
#include "screen/zhuye.h"
#include "state/changes.h"
#include "state/globe.h"
#include "state/numtext.h"
#include "state/slots.h"
#include "world/ditu.h"

using namespace fz;
using namespace fz::test;

namespace {

// The ordinary maps from the easiest, or the bosses from the weakest.
const std::vector<int>& by_difficulty(bool bosses) {
    static const auto kOrder = [] {
        std::array<std::vector<int>, 2> out;
        const auto& rows = ditu::ditu_gouzao_sz;
        for (size_t m = 0; m < rows.size(); ++m) out[rows[m].boss()].push_back(static_cast<int>(m));
        for (auto& maps : out)
            std::stable_sort(maps.begin(), maps.end(), [&](int a, int b) {
                return std::abs(to_i(rows[static_cast<size_t>(a)].gw_nandu)) <
                       std::abs(to_i(rows[static_cast<size_t>(b)].gw_nandu));
            });
        return out;
    }();
    return kOrder[bosses];
}

class Reckon : public GameTest {
  protected:
    void start() {
        boot();
        cmd("click but[" + std::to_string(+but::start) + "]");
        ticks(30);
    }

    // A character of one part of the game, drawn from the pieces a player has by then.
    void draw_character(std::mt19937& rng, int part) {
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution(lo, hi)(rng); };
        auto& d = globe::cundang_data;
        std::vector<std::pair<int, int>> bag;  // zid, level
        int level = 1;
        int fruit = 0;
        switch (part) {
            case 0:  // the first maps: the shop's three pieces
                level = pick(1, 25);
                bag = {{1, pick(1, 25)}, {0, pick(0, 25)}, {2, pick(0, 25)}};
                fruit = pick(0, 30);
                break;
            case 1:  // the growth weapons from the first bosses
                level = pick(15, 60);
                bag = {{0, pick(10, 25)}, {1, pick(10, 25)}, {2, pick(10, 25)},
                       {3, pick(0, 10)},  {5, pick(0, 10)},  {7, pick(0, 10)}};
                fruit = pick(20, 300);
                break;
            case 2:  // the forge's pieces and the 极品 ones
                level = pick(45, 95);
                bag = {{pick(0, 1) ? 4 : 6, 1}, {8, pick(0, 1)},   {11, pick(1, 25)},
                       {12, pick(0, 25)},       {13, pick(0, 25)}, {14, pick(0, 10)}};
                fruit = pick(200, 3000);
                break;
            default:  // the end: the sword's family and 遇强则强
                level = pick(85, 140);
                bag = {{pick(15, 20), 1}, {9, pick(0, 3)},   {3, pick(1, 10)},
                       {5, pick(1, 10)},  {14, pick(1, 10)}, {13, pick(1, 25)}};
                fruit = pick(1000, 8000);
                break;
        }
        juse().level = itext(level);
        juse().jy = "0.0";
        d.zhuangbei_sz.clear();
        for (auto [zid, lv] : bag) {
            if (lv <= 0) continue;
            const auto& row = zhuangbei::zhuangbei_gouzao_sz.at(static_cast<size_t>(zid));
            d.zhuangbei_sz.push_back({itext(zid), itext(lv), row.name, "0"});
        }
        d.add_sx = {itext(pick(0, fruit)), itext(pick(0, fruit)), itext(pick(0, fruit))};
    }

    // Fights the first wave on `map` for real: true when every enemy falls.
    bool fight_there(int map) {
        juse().ditu_in = itext(map);
        if (to_i(ditu::ditu_gouzao_sz.at(static_cast<size_t>(map)).gw_nandu) < 0)
            zhuye::cz_battle_boss();
        else
            zhuye::cz_battle();
        const int limit = static_cast<int>(kReckonWaveLimit * 50) + 50;
        for (int t = 0; t < limit; ++t) {
            host->tick();
            Node* hero = globe::battle_sz.at(0).at(0);
            const auto& foes = globe::battle_sz.at(1);
            bool foes_gone =
                std::all_of(foes.begin(), foes.end(), [](Node* c) { return c->alpha() <= 0; });
            if (hero->alpha() <= 0 || foes_gone)
                return std::all_of(foes.begin(), foes.end(),
                                   [](Node* c) { return c->alpha() < 1; });
        }
        return false;
    }
};

// Where the hardest ordinary map the reckoning says the character wins stands among the
// ordinary maps from the easiest, -1 for none.
int frontier() {
    const std::vector<int>& road = by_difficulty(false);
    int f = -1;
    for (size_t i = 0; i < road.size(); ++i)
        if (Reckonings::of_map(road[i]).wins) f = static_cast<int>(i);
    return f;
}

TEST_F(Reckon, AgreesWithFightingThere) {
    start();
    HeldSaves hold;
    std::mt19937 rng(2026);
    int pairs = 0, agreed = 0, won = 0, bosses = 0;
    std::vector<std::string> misses;
    auto judge = [&](int map) {
        Reckoning r = Reckonings::of_map(map);
        bool real = fight_there(map);
        ++pairs;
        won += real;
        bosses += ditu::ditu_gouzao_sz.at(static_cast<size_t>(map)).boss();
        if (r.wins == real)
            ++agreed;
        else
            misses.push_back("level " + juse().level + " map " + std::to_string(map) +
                             ": reckoned " + (r.wins ? "win" : "loss") + " (" +
                             std::to_string(r.won) + "/" + std::to_string(r.waves) + ")");
    };
    for (int c = 0; c < 100; ++c) {
        draw_character(rng, c % 4);
        // The maps where the answer is least plain: the last one won and the next, and the
        // bosses either side of the character's strength.
        const std::vector<int>& road = by_difficulty(false);
        int f = frontier();
        if (f >= 0) judge(road[static_cast<size_t>(f)]);
        if (static_cast<size_t>(f + 1) < road.size()) judge(road[static_cast<size_t>(f + 1)]);
        int last_boss = -1, next_boss = -1;
        for (int b : by_difficulty(true)) {
            if (Reckonings::of_map(b).wins)
                last_boss = b;
            else if (next_boss < 0)
                next_boss = b;
        }
        if (last_boss >= 0) judge(last_boss);
        if (next_boss >= 0) judge(next_boss);
    }
    double share = 100.0 * agreed / pairs;
    std::cout << "reckoning agreed with the fight in " << agreed << " of " << pairs << " pairs ("
              << share << " %), " << bosses << " with bosses, " << won << " won\n";
    for (const auto& m : misses) std::cout << "  " << m << "\n";
    RecordProperty("agreement_percent", std::to_string(share));
    EXPECT_GE(pairs, 200);
    EXPECT_GE(bosses, 60);
    EXPECT_GE(share, 95.0);
    // Neither side of the answer is rare, or the figure would say little.
    EXPECT_GE(won, pairs / 4);
    EXPECT_LE(won, pairs * 3 / 4);
}

}  // namespace

namespace {

// A character without critical hits fells its enemies in the same number of hits whatever
// the rolls, so a wave's length is fixed by the fight's clock alone: the entry of the
// monster row, the character's timer, the lunge, the fade of a felled card and the
// director's round every fifth tick. The reckoned wave time is what the screen takes from
// one lay-out to the next.
struct Timed {
    const char* id;
    int map;
    int level;
    int sword, helm, armour, swift;  // levels of 铁剑, 头盔, 铠甲 and 迅捷 (speed); 0: none
};
constexpr Timed kTimed[] = {
    {"first_map_sword", 0, 10, 9, 0, 0, 0},
    {"road_set", 2, 40, 25, 25, 25, 0},
    {"road_set_swift3", 2, 40, 25, 25, 25, 3},
    {"map4_swift7", 4, 50, 25, 25, 25, 7},
    {"map1_swift10", 1, 30, 25, 25, 25, 10},
    {"map6_swift5", 6, 70, 25, 25, 25, 5},
    {"first_boss_swift2", 30, 80, 25, 25, 25, 2},
    // Waves of unequal length whose mean lies a tick's worth from a tenth of a second: one
    // tick more or less in every wave shows in the rounded figure.
    {"first_map_set", 0, 10, 25, 25, 25, 0},
    {"first_map_set_swift2", 0, 10, 25, 25, 25, 2},
    {"map1_set_swift6", 1, 10, 25, 25, 25, 6},
    // Long waves of a weak sword, and a boss felled in a few director rounds: the rounds
    // themselves show in the time.
    {"map5_sword9", 5, 10, 9, 25, 25, 0},
    {"first_boss_swift10", 30, 10, 25, 25, 25, 10},
};

class ReckonTiming : public Reckon, public ::testing::WithParamInterface<Timed> {
  protected:
    void wear(const Timed& c) {
        juse().level = itext(c.level);
        auto& bag = globe::cundang_data.zhuangbei_sz;
        bag.clear();
        for (auto [zid, lv] : {std::pair{0, c.sword}, {1, c.helm}, {2, c.armour}, {7, c.swift}})
            if (lv > 0)
                bag.push_back({itext(zid), itext(lv),
                               zhuangbei::zhuangbei_gouzao_sz.at(static_cast<size_t>(zid)).name,
                               "0"});
    }
    // The mean seconds of `n` waves on `map`, from one lay-out to the next, played as the
    // reckoning plays them: from a lay-out by the director (one by hand falls off its
    // round), with every card's timer at nought.
    double waves_there(int map, int n) {
        juse().ditu_in = itext(map);
        if (to_i(ditu::ditu_gouzao_sz.at(static_cast<size_t>(map)).gw_nandu) < 0)
            zhuye::cz_battle_boss();
        else
            zhuye::cz_battle();
        std::vector<int> layouts;
        bool entering = Changes::row_entering;
        const int limit = (n + 2) * static_cast<int>(kReckonWaveLimit * 50);
        for (int t = 1; t <= limit && layouts.size() < static_cast<size_t>(n) + 1; ++t) {
            host->tick();
            if (Changes::row_entering && !entering) {
                layouts.push_back(t);
                if (layouts.size() == 1)
                    for (const auto& side : globe::battle_sz)
                        for (Node* card : side) card_fighter(card)->f_jc = 0;
            }
            entering = Changes::row_entering;
        }
        if (layouts.size() != static_cast<size_t>(n) + 1) return -1;
        return (layouts.back() - layouts.front()) / 50.0 / n;
    }
};

TEST_P(ReckonTiming, AWaveLastsAsLongAsOnTheScreen) {
    const Timed& c = GetParam();
    start();
    wear(c);
    ASSERT_EQ(to_f(zhuye::chushihua_juese().cri), 0.0f) << "a critical roll would change the hits";
    Reckoning r = Reckonings::of_map(c.map);
    ASSERT_TRUE(r.wins);
    ASSERT_EQ(r.won, r.waves) << "every wave is won";
    ASSERT_TRUE(r.wave_seconds);
    // The reckoning gives its mean to a tenth of a second.
    double real = std::round(waves_there(c.map, r.waves) * 10) / 10;
    EXPECT_NEAR(real, *r.wave_seconds, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Characters, ReckonTiming, ::testing::ValuesIn(kTimed),
                         [](const auto& info) { return std::string(info.param.id); });

// Characters whose rolls lose a wave or two on the way to most of them: a lost wave ends
// like a won one, when the character's card has faded, and the waves after it are played.
struct LosesAWave {
    const char* id;
    int map;
    int level;
    std::vector<std::pair<int, int>> bag;  // zid, level
    std::vector<std::string> fruit;
};
const LosesAWave kLosesAWave[] = {
    {"map13", 13, 58, {{0, 12}, {1, 17}, {2, 18}, {3, 4}, {5, 8}, {7, 3}}, {"40", "97", "20"}},
    {"boss31", 31, 16, {{0, 23}, {1, 14}, {2, 16}, {3, 3}, {5, 6}, {7, 1}}, {"133", "101", "4"}},
};

TEST_F(Reckon, ALostWaveEndsAndTheNextIsPlayed) {
    start();
    for (const LosesAWave& c : kLosesAWave) {
        SCOPED_TRACE(c.id);
        juse().level = itext(c.level);
        auto& d = globe::cundang_data;
        d.zhuangbei_sz.clear();
        for (auto [zid, lv] : c.bag)
            d.zhuangbei_sz.push_back(
                {itext(zid), itext(lv),
                 zhuangbei::zhuangbei_gouzao_sz.at(static_cast<size_t>(zid)).name, "0"});
        d.add_sx = c.fruit;
        Reckoning r = reckon_map(c.map, zhuye::chushihua_juese());
        ASSERT_GT(r.waves, r.won) << "the reckoning's rolls lose this character a wave";
        EXPECT_TRUE(r.wins);
        EXPECT_EQ(r.won, kReckonWaves / 2 + 1);
        EXPECT_EQ(r.mark, ReckonMark::close);
        EXPECT_TRUE(r.wave_seconds);
    }
}

// A character that neither falls nor fells the boss: the wave stops at the limit, counts as
// lost, and is not played again, since every try would go the same way.
TEST_F(Reckon, AWaveThatNeverEndsIsLostOnce) {
    start();
    juse().level = "1";
    globe::cundang_data.zhuangbei_sz = {{"1", "25", "头盔", "0"}, {"2", "25", "铠甲", "0"}};
    globe::cundang_data.add_sx = {"0", "100000", "100000"};
    for (int boss : {30, 31}) {
        SCOPED_TRACE(boss);
        Reckoning r = reckon_map(boss, zhuye::chushihua_juese());
        EXPECT_EQ(r.waves, 1);
        EXPECT_EQ(r.won, 0);
        EXPECT_FALSE(r.wins);
        EXPECT_EQ(r.mark, ReckonMark::loses);
        EXPECT_FALSE(r.wave_seconds);
    }
}

// 遇强则强 lends the character a share of the enemies' attack, hit points and defence. The
// reckoning fights the character the fight lays out: the same as one that has the card's
// figures outright and no share.
TEST_F(Reckon, TheCharacterFightsWithTheShareItsCardShows) {
    start();
    juse().level = "70";
    globe::cundang_data.zhuangbei_sz = {{"9", "3", "遇强则强", "0"},
                                        {"11", "25", "极品剑", "0"},
                                        {"12", "25", "极品盔", "0"},
                                        {"13", "25", "极品甲", "0"}};
    shuxing_obj me = zhuye::chushihua_juese();
    ASSERT_GT(to_f(me.d_swei), 0.0f);
    // Where the character is hit: its least share of hit points left is of the card's
    // maximum, share included.
    for (int map : {20, 29}) {
        SCOPED_TRACE(map);
        juse().ditu_in = itext(map);
        zhuye::cz_battle();
        shuxing_obj card = card_fighter(globe::battle_sz.at(0).at(0))->p_shuxing;
        ASSERT_GT(to_f(card.hp), to_f(me.hp)) << "the card holds the share";
        card.d_swei = "0";
        Reckoning with_share = reckon_map(map, me);
        Reckoning outright = reckon_map(map, card);
        EXPECT_LT(with_share.least_left, 1.0f);
        EXPECT_EQ(with_share.wins, outright.wins);
        EXPECT_EQ(with_share.waves, outright.waves);
        EXPECT_EQ(with_share.won, outright.won);
        EXPECT_EQ(with_share.least_left, outright.least_left);
        EXPECT_EQ(with_share.wave_seconds, outright.wave_seconds);
        EXPECT_EQ(with_share.mark, outright.mark);
    }
}

// The same seed and the same presses give the same game, reckoned or not: the reckoning
// draws nothing from the game's random source.
TEST_F(Reckon, LeavesTheGamesDrawsAlone) {
    auto play = [&](bool reckon) {
        boot();
        cmd("click but[" + std::to_string(+but::start) + "]");
        juse().level = "12";
        globe::cundang_data.zhuangbei_sz.push_back({"0", "9", "铁剑", "0"});
        globe::cundang_data.zhuangbei_sz.push_back({"5", "6", "狂骨", "0"});
        for (int step = 0; step < 12; ++step) {
            if (reckon) {
                Reckonings::reset();
                for (const char* dir : {"north", "south", "west", "east", "boss"})
                    cmd(std::string("reckon ") + dir);
            }
            ticks(250);
            if (step == 4) cmd("click but[" + std::to_string(+but::map_north) + "]");
        }
        return cmd("record") + " next draw " + std::to_string(host->random().range(0, 1 << 30));
    };
    TempDir second;
    std::string plain = play(false);
    settings.data_dir = second.path;
    std::string reckoned = play(true);
    EXPECT_EQ(plain, reckoned);
}

TEST_F(Reckon, ConsoleAnswersForEachDirectionAndTheBoss) {
    start();
    EXPECT_EQ(cmd("reckon north"), R"({"map":1,"wins":false,"wave_seconds":null,"needs_level":8})");
    EXPECT_EQ(cmd("reckon east"), "error: no map there: east");
    EXPECT_EQ(cmd("reckon boss"), "error: no map there: boss");
    EXPECT_EQ(cmd("reckon up"), "error: reckon needs north, east, south, west or boss: up");
    EXPECT_EQ(cmd("reckon north south").rfind("error: ", 0), 0u);
    // A strong character on map 3: the way back is won, quickly; the boss beside it too.
    juse().ditu_in = "3";
    juse().level = "40";
    globe::cundang_data.zhuangbei_sz = {
        {"0", "25", "铁剑", "0"}, {"1", "25", "头盔", "0"}, {"2", "25", "铠甲", "0"}};
    auto south = nlohmann::json::parse(cmd("reckon south"));
    EXPECT_EQ(south["map"], 2);
    EXPECT_EQ(south["wins"], true);
    EXPECT_GT(south["wave_seconds"].get<double>(), 0.5);
    EXPECT_LT(south["wave_seconds"].get<double>(), 30);
    auto boss = nlohmann::json::parse(cmd("reckon boss"));
    EXPECT_EQ(boss["map"], 30);
    EXPECT_EQ(cmd("reckon boss"), cmd("reckon east"));
    // The boss panel open on the other boss beside map 19 makes that one the boss.
    juse().ditu_in = "19";
    ditu::ditu_dis();
    EXPECT_EQ(cmd("click but[" + std::to_string(+but::map_east) + "]"), "ok");
    EXPECT_EQ(cmd("alpha but[" + std::to_string(+but::boss_panel) + "]"), "1");
    EXPECT_EQ(nlohmann::json::parse(cmd("reckon boss"))["map"], 34);
    cmd("click but[" + std::to_string(+but::boss_panel) + "]");
    EXPECT_EQ(nlohmann::json::parse(cmd("reckon boss"))["map"], 33);
}

// The mark on a neighbour button follows the reckoning: its word and its colour change when
// the character grows strong enough.
TEST_F(Reckon, MarkOnTheMapButtonFollowsTheCharacter) {
    start();
    const std::string mark = "but[" + std::to_string(+but::map_north) + "]/text[3]";
    ticks(1);
    EXPECT_EQ(cmd("text " + mark), "\"需Lv8\"") << "lost now: the level it would need";
    globe::cundang_data.zhuangbei_sz.push_back({"0", "25", "铁剑", "0"});
    juse().level = "20";
    Changes::strength_changed();  // as the code that changes the character tells it
    ticks(1);
    EXPECT_EQ(cmd("text " + mark), "\"能赢\"");
}

}  // namespace
