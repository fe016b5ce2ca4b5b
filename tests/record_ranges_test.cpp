// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Records holding numbers no play leaves there (the ends of the 64-bit range, a clock below
// 0, a float past every integer, map numbers that name no map, entries of the wrong shape)
// start clean under the sanitizers and earn nothing by arithmetic; whatever reading drops
// is named, once each, and the file as it was is kept aside where the save tools reach it.
#include <filesystem>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "game_fixture.h"
#include "screen/chengjiu_panel.h"
#include "state/chengjiu.h"
#include "state/globe.h"
#include "state/numtext.h"
#include "state/save_store.h"
#include "state/tables/chengjiu_table.h"
#include "state/tables/ditu_table.h"

using namespace fz;
using namespace fz::test;
namespace fs = std::filesystem;

namespace {
using json = nlohmann::ordered_json;
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();

// One row of the table: edit damages a record that was sound, and the rest says what the next
// start must make of it. The open and earned ids are compared with the achievements command after
// some play, so an id in neither list is not checked. Each entry of says is matched as a part of a
// log line, so a row may give only the start of a long message.
struct Extreme {
    const char* id;
    std::function<void(json&)> edit;  // on the record as the file holds it
    std::vector<const char*> open;    // achievements the record must not have earned
    std::vector<const char*> earned;  // and those it must have
    // Warnings that must be logged, each exactly once; empty: no value was set right.
    std::vector<std::string> says;
    bool refused = false;  // no record the game can run on: kept aside as damaged
    // Runs right after the start and before any tick, so it sees the values as reading left them.
    // It is not called for a refused row.
    std::function<void(const dang&)> then = nullptr;
};

// The dates are taken as json rather than integers so that a row can put any value in them. Left
// out, both are 0, which is a valid date, so such an entry is judged by its id alone.
json earned_entry(const char* id, json at = 0, json tt = 0) {
    return json{{"id", id}, {"at", at}, {"tt", tt}};
}

// The table is built on the first call and lives until the program ends, which is why extreme()
// can hand out references into it. Each id must be unique, because extreme() returns the first
// match and the ids also become test names.
const std::vector<Extreme>& extremes() {
    static const std::vector<Extreme> kCases = {
        {"clock_minus_two_unbeaten_at_most",
         [](json& j) {
             j["tt"] = -2;
             j["lixian"]["defeats"] = 1;
             // Against a clock of -2 the time unbeaten would be -2 - 9223372036854775807, one
             // below the lowest 64-bit value; wrapped, it would be the highest one and earn
             // unbeaten_24. The expected messages also fix the order of repair: the clock goes to
             // 0 first, and the start of the streak is then held against that 0.
             j["lixian"]["unbeaten_since"] = kMax;
         },
         {"unbeaten_24"},
         {},
         {"tt -2 is below 0; set to 0",
          "lixian.unbeaten_since 9223372036854775807 is after the game time 0; set to it"},
         false,
         [](const dang& d) {
             EXPECT_EQ(d.tt, 0);
             EXPECT_EQ(d.lixian->unbeaten_since, 0);
         }},
        {"clock_lowest_unbeaten_at_most",
         [](json& j) {
             // The second message expected here stops after the value, since the row above already
             // checks its whole wording.
             j["tt"] = kMin32;
             j["lixian"]["unbeaten_since"] = kMax;
         },
         {"unbeaten_24"},
         {},
         {"tt -2147483648 is below 0; set to 0", "lixian.unbeaten_since 9223372036854775807"}},
        {"unbeaten_since_after_the_clock",
         [](json& j) {
             j["tt"] = 100;
             // Here the subtraction stays within 64 bits (100 - 9223372036854775807 is merely
             // negative), so this row tests the rule that a streak cannot start after the clock,
             // apart from any overflow.
             j["lixian"]["unbeaten_since"] = kMax;
         },
         {"unbeaten_24"},
         {},
         {"lixian.unbeaten_since 9223372036854775807 is after the game time 100; set to it"}},
        {"clock_at_most_unbeaten_from_zero",
         [](json& j) {
             // The highest clock with a streak from 0 is a sound pair: nothing may be repaired,
             // and the long time unbeaten does earn the achievement.
             j["tt"] = kMax32;
             j["lixian"]["unbeaten_since"] = 0;
         },
         {},
         {"unbeaten_24"},
         {}},
        {"defence_fruit_past_every_integer",
         [](json& j) { j["add_sx"][2] = "3.4e38"; },
         {},
         // As many fruits as there can be, not a wrapped count.
         {"fruit_10", "fruit_100", "fruit_1000"},
         {}},
        {"defence_fruit_lowest_float",
         [](json& j) { j["add_sx"][2] = "-3.4e38"; },
         {"fruit_10"},
         {},
         {"add_sx[2] \"-3.4e38\" is below 0; set to \"0\""}},
        {"fruit_counters_and_fruit_eaten_at_most",
         [](json& j) {
             // Two counters of 2147483647 already add up to 4294967294, past 32 bits, and
             // exp_fruit alone fills 64, so a plain sum of them would wrap. The values are large
             // but not below 0, so they must pass without a warning.
             j["add_sx"] = {itext(kMax32), itext(kMax32), "3.4e38"};
             j["lixian"]["exp_fruit"] = kMax;
         },
         {},
         {"fruit_1000"},
         {}},
        {"negative_fruit_counters",
         [](json& j) {
             // The third entry may hold a fraction, so -0.5 must be caught as below 0 in its own
             // right; cut to an integer first, it would pass as 0.
             j["add_sx"] = {itext(kMin32), "-7", "-0.5"};
         },
         {"fruit_10"},
         {},
         {"add_sx[0] \"-2147483648\" is below 0; set to \"0\"", "add_sx[1] \"-7\" is below 0",
          "add_sx[2] \"-0.5\" is below 0"},
         false,
         [](const dang& d) {
             EXPECT_EQ(d.add_sx, (std::vector<std::string>{"0", "0", "0"}));
         }},
        {"infinite_defence_fruit", [](json& j) { j["add_sx"][2] = "inf"; }, {}, {}, {}, true},
        {"infinity_spelt_out", [](json& j) { j["add_sx"][2] = "-Infinity"; }, {}, {}, {}, true},
        {"nan_defence_fruit", [](json& j) { j["add_sx"][2] = "NaN"; }, {}, {}, {}, true},
        {"negative_counts",
         [](json& j) {
             j["wp_sz"][0] = itext(kMin32);
             j["wp_sz"][6] = "-1";
             j["diaoluo"][0]["ls_sz"][2] = "-3";
         },
         {"purse_1m"},
         {},
         {"wp_sz[0] \"-2147483648\" is below 0; set to \"0\"", "wp_sz[6] \"-1\" is below 0",
          "diaoluo[0].ls_sz[2] \"-3\" is below 0"},
         false,
         [](const dang& d) {
             EXPECT_EQ(d.wp_sz.at(0), "0");
             EXPECT_EQ(d.diaoluo.at(0).ls_sz.at(2), "0");
         }},
        {"totals_at_most",
         [](json& j) {
             // The top of the 64-bit range is an accepted total: no warning is expected, and
             // adding to these during the play that follows must not wrap them below the goals.
             for (const char* k : {"kills", "defeats", "gold", "exp", "away_seconds", "crafts",
                                   "fusions", "forge_fails"})
                 j["lixian"][k] = kMax;
         },
         {},
         {"kills_10m", "gold_10m", "away_100", "defeats_100", "crafts_10", "fusions_5",
          "forge_fail_1"},
         {}},
        {"totals_at_least",
         [](json& j) {
             // Two wordings are expected for the same bad value: kills, gold and away_seconds are
             // reported with the range they must lie in, while crafts and exp_fruit are reported
             // as dropped.
             for (const char* k : {"kills", "gold", "away_seconds", "crafts", "exp_fruit"})
                 j["lixian"][k] = kMin;
         },
         {"kills_100", "gold_10k", "away_1", "crafts_1"},
         {},
         {"lixian.kills -9223372036854775808 is not a whole number from 0 to",
          "lixian.gold -9223372036854775808 is not a whole number from 0 to",
          "lixian.away_seconds -9223372036854775808 is not a whole number from 0 to",
          "lixian.crafts -9223372036854775808 is not a whole number, dropped",
          "lixian.exp_fruit -9223372036854775808 is not a whole number, dropped"}},
        {"totals_past_64_bits",
         [](json& j) { j["lixian"]["kills"] = std::numeric_limits<uint64_t>::max(); },
         {"kills_100"},
         {},
         {"lixian.kills 18446744073709551615 is not a whole number"}},
        {"maps_that_name_no_map",
         [](json& j) {
             j["lixian"]["maps"] = json::array();
             // Starts at the first number past the table and gives 38 to 63, which is 26 entries;
             // that is why the last one is reported as maps[25]. Counting the entries without
             // checking them would earn maps_5, maps_10 and maps_20.
             for (int m = kDituCount; m < 64; ++m) j["lixian"]["maps"].push_back(m);
         },
         {"maps_5", "maps_10", "maps_20", "maps_38"},
         {},
         {"lixian.maps[0] 38 names no map (0 to 37), dropped",
          "lixian.maps[25] 63 names no map (0 to 37), dropped"},
         false,
         [](const dang& d) {
             // Every one dropped, each in its own line.
             EXPECT_EQ(d.lixian->maps, std::vector<int64_t>{});
         }},
        {"a_long_list_of_odd_maps",
         [](json& j) {
             json maps = json::array({3, 4});
             // Each round adds four entries after the first two, so the list holds 2 + 248 * 4 =
             // 994 entries when the loop ends, and the three of the wrong type land at 994, 995
             // and 996, as the messages say. Only two different maps are named in all, short of
             // maps_5.
             for (int i = 0; i < 248; ++i) {
                 maps.push_back(kMax);
                 maps.push_back(kMin);
                 maps.push_back(-1);
                 maps.push_back(3);  // twice
             }
             maps.push_back("5");
             maps.push_back(2.5);
             maps.push_back(nullptr);
             j["lixian"]["maps"] = maps;
         },
         {"maps_5"},
         {},
         {"lixian.maps[2] 9223372036854775807 names no map",
          "lixian.maps[3] -9223372036854775808 names no map", "lixian.maps[4] -1 names no map",
          "lixian.maps[5] 3 is listed already, dropped", "lixian.maps[994] \"5\" names no map",
          "lixian.maps[995] 2.5 names no map", "lixian.maps[996] null names no map"},
         false,
         [](const dang& d) {
             EXPECT_EQ(d.lixian->maps, (std::vector<int64_t>{3, 4}));
         }},
        {"won_maps_with_bits_past_the_maps",
         [](json& j) { j["lixian"]["won_maps"] = (int64_t{1} << 62) | (int64_t{1} << 30); },
         {"boss_31"},
         {"boss_30"},
         {"lixian.won_maps 4611686019501129728 holds bits past the 38 maps; 1073741824 kept"}},
        {"won_maps_below_zero",
         [](json& j) { j["lixian"]["won_maps"] = kMin; },
         {"boss_30"},
         {},
         {"lixian.won_maps -9223372036854775808 is not a whole number"}},
        {"earned_with_bad_entries",
         [](json& j) {
             // Entries 0 and 8 are the sound ones. Between them stand, in order, an id that is a
             // number, an unknown id, a repeat, a bare string, a date below 0, a game time below 0
             // and an entry without dates. The messages give positions in the file's list, so
             // dropping one entry must not renumber those after it.
             j["lixian"]["earned"] = json::array({
                 earned_entry("unbeaten_24", 1800000000, 90000),
                 json{{"id", 7}, {"at", 0}, {"tt", 0}},
                 earned_entry("no_such_one"),
                 earned_entry("unbeaten_24", 0, 5),
                 "boss_30",
                 earned_entry("boss_30", -1),
                 earned_entry("boss_31", 0, kMin),
                 json{{"id", "boss_32"}},
                 earned_entry("stage_37", kLatestSavedAt, kMax),
             });
         },
         {"boss_30", "boss_31", "boss_32"},
         {"unbeaten_24", "stage_37"},
         {"lixian.earned[1] {\"id\":7,\"at\":0,\"tt\":0} is not an achievement earned",
          "lixian.earned[2] {\"id\":\"no_such_one\",\"at\":0,\"tt\":0} names no achievement, "
          "dropped",
          "lixian.earned[3] {\"id\":\"unbeaten_24\",\"at\":0,\"tt\":5} is earned already",
          "lixian.earned[4] \"boss_30\" is not an achievement earned",
          "lixian.earned[5] {\"id\":\"boss_30\",\"at\":-1,\"tt\":0} is not an achievement",
          "lixian.earned[6] {\"id\":\"boss_31\",\"at\":0,\"tt\":-922",
          "lixian.earned[7] {\"id\":\"boss_32\"} is not an achievement earned"},
         false,
         [](const dang& d) {
             // The first of each kept, with its own dates.
             ASSERT_GE(d.lixian->earned->size(), 2u);
             EXPECT_EQ(d.lixian->earned->at(0), (EarnedAt{"unbeaten_24", 1800000000, 90000}));
             // The last entry of the file moves up to place 1 once the seven before it are
             // dropped. Its dates are the highest that may stand, so they must come through
             // unchanged.
             EXPECT_EQ(d.lixian->earned->at(1), (EarnedAt{"stage_37", kLatestSavedAt, kMax}));
         }},
        {"earned_not_a_list",
         [](json& j) { j["lixian"]["earned"] = "unbeaten_24"; },
         {"unbeaten_24"},
         {},
         {"lixian.earned \"unbeaten_24\" is not a list of achievements"}},
        {"lixian_not_an_object",
         [](json& j) { j["lixian"] = kMin; },
         {"kills_100"},
         {},
         {"lixian -9223372036854775808 is not an object, read as absent"}},
    };
    return kCases;
}

const Extreme& extreme(std::string_view id) {
    for (const Extreme& c : extremes())
        if (c.id == id) return c;
    // An unknown id stops the test here instead of letting it run on some other row.
    throw std::out_of_range("no case " + std::string(id));
}

std::vector<std::string> ids() {
    std::vector<std::string> out;
    for (const Extreme& c : extremes()) out.emplace_back(c.id);
    return out;
}

class ExtremeRecord : public GameTest, public ::testing::WithParamInterface<std::string> {
  protected:
    std::string main_path() { return dir.path + "/cundang.json"; }
    // The names come in whatever order the directory gives them, so callers may rely on the first
    // only after checking that there is just one.
    std::vector<std::string> files(const std::string& prefix) {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir.path))
            if (e.path().filename().string().starts_with(prefix))
                out.push_back(e.path().filename().string());
        return out;
    }
    // Counts lines, not occurrences: a line holding the text twice still adds 1.
    size_t logged(const std::string& part) {
        size_t n = 0;
        for (const std::string& l : log->lines) n += l.find(part) != std::string::npos;
        return n;
    }
    json achievements() { return json::parse(cmd("achievements")); }
};

TEST_P(ExtremeRecord, StartsCleanEarnsNothingByArithmeticAndKeepsWhatItDrops) {
    const Extreme& c = extreme(GetParam());
    // The test writes the save itself as plain JSON and compares the kept copy with that text.
    settings.encrypt = false;
    boot();
    cmd("click but[24]");
    // A played record standing on map 0, with the achievements' key present.
    globe::cundang_data.away().kills = 5;
    globe::save();
    json doc = json::parse(to_text(globe::cundang_data));
    ASSERT_EQ(doc["juse"]["ditu_in"], "0");
    c.edit(doc);
    const std::string content = doc.dump(2);
    // Clears out everything the first start wrote, so that no earlier save or backup can be read
    // in place of the edited file, and any copy found later was made by the second start.
    for (auto& e : fs::directory_iterator(dir.path)) fs::remove_all(e.path());
    write_file(main_path(), content);
    // Drops the lines of the first start; the exact counts below would otherwise include them.
    log->lines.clear();
    boot();

    if (c.refused) {
        EXPECT_EQ(files("cundang.json.damaged-").size(), 1u) << "kept aside, not run on";
        EXPECT_EQ(juse().level, "1") << "a new game";
        // A refused file leaves a new game behind, so the row's achievements and repairs have
        // nothing to be checked against.
        return;
    }
    EXPECT_TRUE(files("cundang.json.damaged-").empty());
    if (c.then) c.then(globe::cundang_data);
    for (const std::string& s : c.says) EXPECT_EQ(logged(s), 1u) << s;
    auto kept = files("cundang.json.repaired-");
    // A row without messages also claims that no copy was made: the copy and the warnings must
    // come together.
    if (c.says.empty()) {
        EXPECT_TRUE(kept.empty()) << "nothing was set right";
    } else {
        // Must stop the test on failure, because kept[0] is read next.
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(read_file(dir.path + "/" + kept[0]), content) << "the file as it was";
    }

    cmd("click but[24]");
    // Judging and then playing on puts the extreme values through the game's own sums, where an
    // overflow would show under the sanitizers.
    chengjiu::judge();
    ticks(60);
    // Every page of the panel, its figures grouped.
    ChengjiuPanel::show();
    for (int p = 0; p < ChengjiuPanel::pages(); ++p) ChengjiuPanel::turn(1);
    const json list = achievements();
    std::set<std::string> earned;
    for (const json& a : list) {
        SCOPED_TRACE(a["id"].get<std::string>());
        // A total that wrapped would show here as progress below 0, and one not held to its goal
        // as progress above it.
        EXPECT_GE(a["progress"].get<int64_t>(), 0);
        EXPECT_LE(a["progress"].get<int64_t>(), a["goal"].get<int64_t>());
        if (a["earned"] == true) earned.insert(a["id"].get<std::string>());
    }
    for (const char* id : c.open) EXPECT_EQ(earned.count(id), 0u) << id;
    for (const char* id : c.earned) EXPECT_EQ(earned.count(id), 1u) << id;

    // Two saves later (the backup is the first by then) the copy still holds it all.
    globe::save();
    globe::save();
    if (!kept.empty()) {
        EXPECT_EQ(read_file(dir.path + "/" + kept[0]), content);
    }
}

// GoogleTest uses the id as the end of the test's name, so a new row's id may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, ExtremeRecord, ::testing::ValuesIn(ids()),
                         [](const auto& info) { return info.param; });

TEST(Grouped, HoldsTheEndsOfTheRange) {
    EXPECT_EQ(grouped(0), "0");
    EXPECT_EQ(grouped(-1234), "-1,234");
    EXPECT_EQ(grouped(kMax), "9,223,372,036,854,775,807");
    // The lowest value has no positive counterpart in 64 bits, so turning it round with a plain
    // minus before grouping the digits would overflow.
    EXPECT_EQ(grouped(kMin), "-9,223,372,036,854,775,808");
}

TEST(SaturatingCast, HoldsFloatsAtTheEndsOfTheRange) {
    struct Case {
        const char* id;
        double v;
        int64_t want;
    };
    // Two to the 63 is the edge that matters: kMax has no exact double and rounds up to it, so a
    // test for "greater than kMax" made in doubles would let it through to a cast that cannot hold
    // it. The next double down, 9223372036854774784, is 1024 less and must convert exactly. Minus
    // two to the 63 is kMin itself and fits. Fractions are cut towards zero, so -2.9 gives -2.
    const Case cases[] = {
        {"float max", 3.4e38, kMax},
        {"float lowest", -3.4e38, kMin},
        {"infinity", std::numeric_limits<double>::infinity(), kMax},
        {"minus infinity", -std::numeric_limits<double>::infinity(), kMin},
        {"nan", std::numeric_limits<double>::quiet_NaN(), 0},
        {"two to the 63", 9223372036854775808.0, kMax},
        {"minus two to the 63", -9223372036854775808.0, kMin},
        {"below two to the 63", 9223372036854774784.0, 9223372036854774784},
        {"a fraction", 2.9, 2},
        {"a negative fraction", -2.9, -2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(saturating_i64(c.v), c.want) << c.id;
    }
}

}  // namespace
