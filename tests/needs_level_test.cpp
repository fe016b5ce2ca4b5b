// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The level a map needs: it wins there, the levels under it do not, it is the level the
// character stands at when it wins now, none past the cap; finding it changes nothing of
// the game; the marks and the boss panel say it.
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "battle/reckon.h"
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

struct Piece {
    const char* zid;
    const char* level;
};

// A character standing on a map, and the way it looks.
struct Case {
    const char* name;
    const char* map;
    const char* level;
    std::vector<Piece> bag;
    std::vector<std::string> fruit;  // add_sx
    const char* dir;
};

class NeedsLevel : public GameTest {
  protected:
    void start() {
        boot();
        cmd("click but[" + std::to_string(+but::start) + "]");
        ticks(30);
    }

    void wear(const Case& c) {
        auto& d = globe::cundang_data;
        juse().ditu_in = c.map;
        juse().level = c.level;
        d.zhuangbei_sz.clear();
        for (const Piece& p : c.bag) {
            const auto& row = zhuangbei::zhuangbei_gouzao_sz.at(static_cast<size_t>(to_i(p.zid)));
            d.zhuangbei_sz.push_back({p.zid, p.level, row.name, "0"});
        }
        d.add_sx = c.fruit;
        Changes::strength_changed();
    }

    nlohmann::json reckon(const std::string& dir) {
        std::string reply = cmd("reckon " + dir);
        EXPECT_EQ(reply.front(), '{') << reply;
        return nlohmann::json::parse(reply);
    }

    // The reckoning at `level`, everything else as it is, asked afresh of the console.
    bool wins_at(const std::string& dir, int level) {
        const std::string kept = juse().level;
        juse().level = itext(level);
        Reckonings::reset();
        bool w = reckon(dir)["wins"].get<bool>();
        juse().level = kept;
        Reckonings::reset();
        return w;
    }
};

const std::vector<Case>& cases() {
    static const std::vector<Case> k = {
        {"a new character looks north", "0", "1", {{"1", "1"}}, {"0", "0", "0"}, "north"},
        {"the first boss beside map 3",
         "3",
         "12",
         {{"0", "10"}, {"1", "10"}},
         {"0", "0", "0"},
         "east"},
        {"the way back is won now",
         "3",
         "12",
         {{"0", "10"}, {"1", "10"}},
         {"0", "0", "0"},
         "south"},
        {"袁绍 north of 官渡血泽",
         "14",
         "30",
         {{"0", "25"}, {"1", "25"}, {"2", "25"}},
         {"0", "0", "0"},
         "north"},
        {"the maps either side of 官渡血泽",
         "14",
         "30",
         {{"0", "25"}, {"1", "25"}, {"2", "25"}},
         {"0", "0", "0"},
         "west"},
        {"魔*曹操 for a strong stage-one build",
         "19",
         "90",
         {{"3", "10"}, {"5", "10"}, {"7", "10"}, {"14", "10"}, {"13", "25"}, {"12", "25"}},
         {"2000", "2000", "2000"},
         "east"},
        {"the last boss for a late-game player",
         "29",
         "120",
         {{"20", "1"}, {"3", "7"}, {"5", "6"}, {"7", "9"}, {"14", "9"}, {"13", "25"}},
         {"3000", "6000", "2400"},
         "south"},
    };
    return k;
}

// At the level it gives the reckoning wins; at seven tenths of it and one under it, it does
// not; when the character wins now it is the level it stands at.
TEST_F(NeedsLevel, WinsThereAndNotBelow) {
    start();
    HeldSaves hold;
    std::set<std::string> seen_kinds;
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        wear(c);
        Reckonings::reset();
        const int now = to_i(c.level);
        nlohmann::json r = reckon(c.dir);
        ASSERT_TRUE(r["needs_level"].is_number_integer()) << r.dump();
        const int need = r["needs_level"].get<int>();
        std::cout << c.name << ": level " << c.level << ", needs " << need << "\n";
        if (r["wins"].get<bool>()) {
            EXPECT_EQ(need, now);
            seen_kinds.insert("wins now");
            continue;
        }
        seen_kinds.insert("needs more");
        EXPECT_GT(need, now);
        EXPECT_LE(need, kReckonLevelCap);
        EXPECT_TRUE(wins_at(c.dir, need)) << "at " << need;
        EXPECT_FALSE(wins_at(c.dir, need - 1)) << "at " << need - 1;
        const int most_of = need * 7 / 10;
        if (most_of >= 1) {
            EXPECT_FALSE(wins_at(c.dir, most_of)) << "at " << most_of;
        }
        // Asking again, with nothing changed, gives the same.
        EXPECT_EQ(reckon(c.dir)["needs_level"].get<int>(), need);
        EXPECT_EQ(juse().level, c.level) << "the search leaves the level alone";
    }
    EXPECT_EQ(seen_kinds.size(), 2u) << "both kinds of answer were asked";
}

// A character whose every level loses: the answer is none, and the search stops at the cap.
TEST_F(NeedsLevel, NoneWhenNoLevelUpToTheCapWins) {
    int asked = 0;
    std::set<int> levels;
    auto never = [&](int at) {
        ++asked;
        levels.insert(at);
        return false;
    };
    EXPECT_EQ(reckon_needs_level(37, never), std::nullopt);
    EXPECT_EQ(*levels.rbegin(), kReckonLevelCap) << "the cap itself was played";
    EXPECT_LE(asked, 20) << "doubling steps, not every level";
    EXPECT_EQ(static_cast<size_t>(asked), levels.size()) << "no level played twice";

    // In the game: a bare character against the last stage boss. Levels alone never get it
    // there, and the cap itself, played afresh, loses.
    start();
    HeldSaves hold;
    wear({"bare", "29", "1", {}, {"0", "0", "0"}, "south"});
    nlohmann::json r = reckon("south");
    EXPECT_EQ(r["map"], 37);
    EXPECT_TRUE(r["needs_level"].is_null()) << r.dump();
    EXPECT_FALSE(wins_at("south", kReckonLevelCap));
    EXPECT_EQ(juse().level, "1");
}

// The search on its own, by the shape of what wins: a threshold anywhere from below the
// start to past the cap, and a winning that is not monotone, where the answer must still win
// with a losing level under it.
TEST_F(NeedsLevel, SearchFindsTheEdgeOfAnyShape) {
    struct Shape {
        const char* name;
        int from;
        std::function<bool(int)> wins;
        bool plain;                 // one edge: the answer is known
        std::optional<int> expect;  // then: the level, or none
    };
    const std::vector<Shape> shapes = {
        {"wins from the start", 12, [](int at) { return at >= 5; }, true, 12},
        {"the next level", 12, [](int at) { return at >= 13; }, true, 13},
        {"a power of two", 30, [](int at) { return at >= 64; }, true, 64},
        {"one past it", 30, [](int at) { return at >= 65; }, true, 65},
        {"far", 1, [](int at) { return at >= 7244; }, true, 7244},
        {"the cap", 1, [](int at) { return at >= kReckonLevelCap; }, true, kReckonLevelCap},
        {"past the cap", 1, [](int at) { return at > kReckonLevelCap; }, true, std::nullopt},
        {"a gap above", 10, [](int at) { return at >= 40 && (at < 60 || at > 70); }, false, {}},
        {"a win among losses", 10, [](int at) { return at == 16 || at >= 300; }, false, {}},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        std::optional<int> got = reckon_needs_level(s.from, s.wins);
        if (s.plain) {
            EXPECT_EQ(got, s.expect);
            continue;
        }
        ASSERT_TRUE(got.has_value());
        EXPECT_TRUE(s.wins(*got));
        EXPECT_GE(*got, s.from);
        if (*got > s.from) {
            EXPECT_FALSE(s.wins(*got - 1));
        }
    }
}

// Finding the levels touches neither the record nor the game's random source: the same
// seed and presses give the same game with the marks, the boss panel and the console asked
// for them at every step.
TEST_F(NeedsLevel, LeavesTheRecordAndTheDrawsAlone) {
    auto play = [&](bool ask) {
        boot();
        cmd("click but[" + std::to_string(+but::start) + "]");
        juse().ditu_in = "3";
        juse().level = "8";
        globe::cundang_data.zhuangbei_sz.push_back({"0", "9", "铁剑", "0"});
        Changes::strength_changed();
        std::string records;
        for (int step = 0; step < 8; ++step) {
            // Both games open and close the boss panel, whose mark and line look for levels
            // too; one also asks the console for every direction, afresh each time.
            std::string before = cmd("record");
            if (ask) {
                Reckonings::reset();
                for (const char* dir : {"north", "south", "east", "boss"})
                    cmd(std::string("reckon ") + dir);
            }
            cmd("click but[" + std::to_string(+but::map_east) + "]");
            EXPECT_EQ(cmd("record"), before) << "step " << step;
            ticks(1);
            cmd("click but[" + std::to_string(+but::boss_panel) + "]");
            ticks(200);
            records += cmd("record");
        }
        return records + " next draw " + std::to_string(host->random().range(0, 1 << 30));
    };
    TempDir second;
    std::string plain = play(false);
    settings.data_dir = second.path;
    std::string asked = play(true);
    EXPECT_EQ(plain, asked);
}

// The mark on a lost neighbour says the level the console gives; the boss panel says it
// beside its mark; both go back to the word once that level is reached.
TEST_F(NeedsLevel, MarksAndTheBossPanelSayIt) {
    start();
    HeldSaves hold;
    const Case& c = cases().at(1);  // the first boss beside map 3, lost at level 12
    wear(c);
    ditu::ditu_dis();
    ticks(1);
    nlohmann::json north = reckon("north");
    nlohmann::json east = reckon("east");
    ASSERT_FALSE(north["wins"].get<bool>());
    ASSERT_FALSE(east["wins"].get<bool>());
    const std::string north_mark = "but[" + std::to_string(+but::map_north) + "]/text[3]";
    EXPECT_EQ(cmd("text " + north_mark), "\"需Lv" + itext(north["needs_level"].get<int>()) + "\"");
    EXPECT_EQ(cmd("click but[" + std::to_string(+but::map_east) + "]"), "ok");
    ticks(1);
    Node* line = nullptr;
    for (Node* l : globe::g_arry_but.at(+but::boss_panel)->labels())
        if (l->name == "boss_mark_line") line = l;
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), "还打不过,需 Lv " + itext(east["needs_level"].get<int>()));
    Node* boss_word = nullptr;
    for (Node* l : globe::g_arry_but.at(+but::boss_panel)->labels())
        if (l->name == "boss_mark_word") boss_word = l;
    ASSERT_NE(boss_word, nullptr);
    EXPECT_EQ(boss_word->text(), "打不过") << "the panel keeps the word; the level is beside it";

    // Grown to the level the boss needs: the panel says the fight is won.
    juse().level = itext(east["needs_level"].get<int>());
    Changes::strength_changed();
    ticks(1);
    EXPECT_NE(line->text().find("每波约"), std::string::npos) << line->text();
    EXPECT_NE(boss_word->text(), "打不过");
}

}  // namespace
