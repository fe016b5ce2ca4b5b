// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The save file's text: written without the JSON library's tree, it must still be byte for
// byte the library's pretty dump of the record, and read back to the same record.
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "state/dang.h"
#include "state/tables/ditu_table.h"

namespace fz {
namespace {

dang played() {
    dang d;
    d.juse = juese_data{};
    d.juese().level = "37";
    d.juese().ditu_in = "12";
    d.juese().jy = "123456.5";
    d.xf_pz_str = {"3", "7", "1"};
    d.zhuangbei_sz = {{"1", "3", "新手剑", "40"}, {"20", "10", "神·赤兔", "0"}};
    d.wp_sz = {"1818", "0", "2", "0", "0", "0", "0", "0", "0", "5"};
    d.add_sx = {"50", "50", "0"};
    for (int i = 0; i < kDituCount; ++i) d.diaoluo.push_back({{"0", std::to_string(i), "1", "0"}});
    d.shijian_ = shijian{1700000000, 19675, 19674, 1700003600, 1700007200};
    d.tt = 3600;
    d.jieduan = "1";
    return d;
}

struct Case {
    const char* name;
    dang record;
};

std::vector<Case> cases() {
    std::vector<Case> v;
    v.push_back({"bare record: no character, no times, empty lists", dang{}});
    dang empty_lists = played();
    empty_lists.zhuangbei_sz.clear();
    empty_lists.diaoluo = {{}, {{"0"}}};
    empty_lists.xf_pz.clear();
    v.push_back({"empty lists and an empty drop record", empty_lists});
    v.push_back({"a played game", played()});
    dang odd = played();
    odd.zhuangbei_sz[0].name = "引号\"反斜杠\\换行\n制表\t回车\r\b\f\x01\x1f\x7f";
    odd.gg_Cs = "";
    odd.shijian_ = shijian{std::numeric_limits<int64_t>::min(), std::numeric_limits<int32_t>::max(),
                           -1, std::numeric_limits<int64_t>::max(), 0};
    odd.tt = std::numeric_limits<int32_t>::min();
    v.push_back({"texts that need escapes and extreme numbers", odd});
    dang away = played();
    away.away() = TimeAndTotals{1700000000, 0, 12, 3, 4500, 6700, 3600};
    v.push_back({"the time-away key without paid_to", away});
    away.away().paid_to = 1700009999;
    v.push_back({"the time-away key with paid_to", away});
    dang goals = away;
    goals.lixian->crafts = 3;
    goals.lixian->fusions = 1;
    goals.lixian->forge_fails = 0;
    goals.lixian->exp_fruit = std::numeric_limits<int64_t>::max();
    goals.lixian->unbeaten_since = 86399;
    goals.lixian->maps = std::vector<int64_t>{};
    goals.lixian->earned = std::vector<EarnedAt>{{"kills_100", 1800000000, 77}, {"x\"y", 0, 0}};
    v.push_back({"the achievements' figures, an empty list and an odd id", goals});
    return v;
}

TEST(SaveText, IsTheJsonLibrarysPrettyDumpByteForByte) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        std::string text = to_text(c.record);
        EXPECT_EQ(text, to_json(c.record).dump(2));
        // An id that names no achievement is written as it is and dropped on reading.
        dang want = c.record;
        if (want.lixian && want.lixian->earned)
            std::erase_if(*want.lixian->earned, [](const EarnedAt& e) { return e.id == "x\"y"; });
        EXPECT_EQ(from_text(text), want);
    }
}

// The order of every object's keys, written out here apart from the record's field list, so
// that a line moved in that list shows.
TEST(SaveText, EveryObjectKeepsItsKeyOrder) {
    dang d = played();
    d.away() = TimeAndTotals{1700000000, 1700009999, 12, 3, 4500, 6700, 3600};
    const ojson j = ojson::parse(to_text(d));
    auto keys = [](const ojson& o) {
        std::vector<std::string> k;
        for (const auto& [key, value] : o.items()) k.push_back(key);
        return k;
    };
    using Keys = std::vector<std::string>;
    EXPECT_EQ(keys(j), (Keys{"gg_Cs", "mijing_Cs", "juse", "xf_pz_str", "zhuangbei_sz", "wp_sz",
                             "add_sx", "diaoluo", "xf_pz", "shijian", "tt", "jieduan", "lixian"}));
    EXPECT_EQ(keys(j["juse"]), (Keys{"level", "ditu_in", "jy", "hp", "jy_dan", "zhandou_cs",
                                     "ditu_act", "libao", "tequan", "teshenma"}));
    EXPECT_EQ(keys(j["zhuangbei_sz"][0]), (Keys{"zid", "level", "name", "jy"}));
    EXPECT_EQ(keys(j["diaoluo"][0]), (Keys{"ls_sz"}));
    EXPECT_EQ(keys(j["shijian"]), (Keys{"regtime", "day", "qiandao_day", "gtime", "ntime"}));
    EXPECT_EQ(keys(j["lixian"]),
              (Keys{"saved_at", "paid_to", "kills", "defeats", "gold", "exp", "away_seconds"}));
    // The achievements' figures come after the totals, in their own list's order.
    d.away().crafts = 1;
    d.away().maps = std::vector<int64_t>{4};
    d.away().earned = std::vector<EarnedAt>{{"kills_100", 0, 5}};
    d.away().unbeaten_since = 9;
    const ojson g = ojson::parse(to_text(d));
    EXPECT_EQ(keys(g["lixian"]),
              (Keys{"saved_at", "paid_to", "kills", "defeats", "gold", "exp", "away_seconds",
                    "crafts", "unbeaten_since", "maps", "earned"}));
    EXPECT_EQ(keys(g["lixian"]["earned"][0]), (Keys{"id", "at", "tt"}));
}

// A record from before the achievements (its time-away key holds only its first six
// figures) reads and writes back byte for byte: none of the new keys appears.
TEST(SaveText, AnOlderTimeAwayKeyWritesBackAsItWas) {
    const std::string older = R"({
  "saved_at": 1800000000,
  "kills": 12,
  "defeats": 1,
  "gold": 30,
  "exp": 30,
  "away_seconds": 0
})";
    dang d = played();
    d.lixian = lixian_from_json(nlohmann::ordered_json::parse(older));
    const std::string text = to_text(d);
    EXPECT_EQ(to_text(from_text(text)), text);
    const std::string key = nlohmann::ordered_json::parse(text)["lixian"].dump(2);
    EXPECT_EQ(key, older);
}

TEST(SaveText, RefusesATextThatIsNotUtf8) {
    dang d = played();
    d.zhuangbei_sz[1].name = "\xe6\x96";  // a character cut short
    EXPECT_THROW(to_text(d), std::exception);
    EXPECT_THROW(to_json(d).dump(2), std::exception);
}

}  // namespace
}  // namespace fz
