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
    return v;
}

TEST(SaveText, IsTheJsonLibrarysPrettyDumpByteForByte) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        std::string text = to_text(c.record);
        EXPECT_EQ(text, to_json(c.record).dump(2));
        EXPECT_EQ(from_text(text), c.record);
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
}

TEST(SaveText, RefusesATextThatIsNotUtf8) {
    dang d = played();
    d.zhuangbei_sz[1].name = "\xe6\x96";  // a character cut short
    EXPECT_THROW(to_text(d), std::exception);
    EXPECT_THROW(to_json(d).dump(2), std::exception);
}

}  // namespace
}  // namespace fz
