// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The checks a record read from outside passes, each at its edge: the last value a sound
// record may hold passes, the first past it is named; and the one-pass bounds on the text
// the parser is given, on input no game ever wrote.
#include "state/record_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "state/dang.h"
#include "state/save_bounds.h"
#include "state/tables/ditu_table.h"

using namespace fz;

namespace {

// A record with something in every list the checks walk, each value at the edge a sound
// record may reach: map 0 and the last map, equipment id 0, pieces at level 1 and at their
// cap, a full bag of six, a fruit bonus with a fraction, counts of 0 and times at both ends.
dang sound_record() {
    dang d;
    d.juse = juese_data{};
    d.juse->level = "1";
    d.juse->ditu_in = "0";
    d.juse->jy = "12.5";
    d.shijian_ = shijian{};
    d.zhuangbei_sz = {{"0", "25", "铁剑", "0"}, {"1", "1", "头盔", "0"},
                      {"3", "10", "泣血", "7"}, {"5", "1", "狂骨", "0"},
                      {"7", "1", "迅捷", "0"},  {"20", "1", "绝世好剑Ⅵ", "0"}};
    d.wp_sz = {"100", "0", "3"};
    d.add_sx = {"4", "5", "2.5"};
    d.diaoluo = {{{"1", "2", "3", "4"}}, {{"0", "0", "0", "9"}}};
    d.jieduan = "1";
    TimeAndTotals& away = d.away();
    away.saved_at = kLatestSavedAt;
    away.paid_to = 0;
    return d;
}

// What check_record says of `d`; empty when it passes.
std::string fault_of(const dang& d) {
    try {
        check_record(d);
        return {};
    } catch (const RecordError& e) {
        return e.what();
    }
}

struct Edge {
    const char* id;
    std::function<void(dang&)> change;
    // Empty: the record stays sound. Otherwise a part of the message naming the fault.
    std::string says;
};

const std::string kMaps = "(0 to " + std::to_string(kDituLast) + ")";

const Edge kEdges[] = {
    {"no character", [](dang& d) { d.juse.reset(); }, "juse is missing"},
    {"no times", [](dang& d) { d.shijian_.reset(); }, "shijian is missing"},
    {"level 0", [](dang& d) { d.juese().level = "0"; }, "juse.level 0 is below 1"},
    {"level as a word", [](dang& d) { d.juese().level = "one"; }, "juse.level is not an integer"},
    {"experience as a word", [](dang& d) { d.juese().jy = "lots"; }, "juse.jy is not a number"},
    {"endless experience", [](dang& d) { d.juese().jy = "inf"; }, "juse.jy is not a number"},
    {"the last map", [](dang& d) { d.juese().ditu_in = std::to_string(kDituLast); }, ""},
    {"map -1", [](dang& d) { d.juese().ditu_in = "-1"; }, "juse.ditu_in -1 is not a map " + kMaps},
    {"map past the table", [](dang& d) { d.juese().ditu_in = std::to_string(kDituCount); },
     "is not a map " + kMaps},
    {"a seventh piece",
     [](dang& d) {
         d.zhuangbei_sz.push_back({"2", "1", "铠甲", "0"});
     },
     "zhuangbei_sz holds 7 pieces, more than 6"},
    {"first piece of id -1", [](dang& d) { d.zhuangbei_sz.at(0).zid = "-1"; },
     "zhuangbei_sz[0].zid -1 is not an equipment id (0 to 20)"},
    {"last piece past the table", [](dang& d) { d.zhuangbei_sz.at(5).zid = "21"; },
     "zhuangbei_sz[5].zid 21 is not an equipment id"},
    {"a piece twice", [](dang& d) { d.zhuangbei_sz.at(4).zid = "1"; },
     "zhuangbei_sz[4].zid 1 is already in the bag"},
    {"a piece at level 0", [](dang& d) { d.zhuangbei_sz.at(1).level = "0"; },
     "zhuangbei_sz[1].level 0 is below 1"},
    {"a piece one past its cap", [](dang& d) { d.zhuangbei_sz.at(2).level = "11"; },
     "zhuangbei_sz[2].level 11 is above the piece's maximum 10"},
    {"a piece's id as a word", [](dang& d) { d.zhuangbei_sz.at(0).zid = "sword"; },
     "zhuangbei_sz[0].zid is not an integer"},
    {"a piece's experience as a word", [](dang& d) { d.zhuangbei_sz.at(5).jy = "x"; },
     "zhuangbei_sz[5].jy is not an integer"},
    {"first item count", [](dang& d) { d.wp_sz.at(0) = "rich"; }, "wp_sz[0] is not an integer"},
    {"last item count", [](dang& d) { d.wp_sz.at(2) = "1.5"; }, "wp_sz[2] is not an integer"},
    {"a fourth fruit bonus", [](dang& d) { d.add_sx.push_back("0"); },
     "add_sx holds 4 entries, not 3"},
    {"two fruit bonuses", [](dang& d) { d.add_sx.pop_back(); }, "add_sx holds 2 entries, not 3"},
    {"attack fruit with a fraction", [](dang& d) { d.add_sx.at(0) = "4.5"; },
     "add_sx[0] is not an integer"},
    {"defence fruit with a fraction", [](dang& d) { d.add_sx.at(1) = "5.5"; },
     "add_sx[1] is not an integer"},
    {"life fruit as a word", [](dang& d) { d.add_sx.at(2) = "x"; }, "add_sx[2] is not a number"},
    {"first map's first drop count", [](dang& d) { d.diaoluo.at(0).ls_sz.at(0) = "x"; },
     "diaoluo[0].ls_sz[0] is not an integer"},
    {"last map's last drop count", [](dang& d) { d.diaoluo.at(1).ls_sz.at(3) = "x"; },
     "diaoluo[1].ls_sz[3] is not an integer"},
    {"five drop counts", [](dang& d) { d.diaoluo.at(1).ls_sz.push_back("0"); },
     "diaoluo[1].ls_sz holds 5 entries, not 4"},
    {"eleven buff slots", [](dang& d) { d.xf_pz.push_back(""); }, "xf_pz holds 11 entries, not 10"},
    {"stage as a word", [](dang& d) { d.jieduan = "two"; }, "jieduan is not an integer"},
    {"no time away", [](dang& d) { d.lixian.reset(); }, ""},
    {"saved at 0", [](dang& d) { d.away().saved_at = 0; }, ""},
    {"saved before 1970", [](dang& d) { d.away().saved_at = -1; }, "lixian.saved_at -1 is no time"},
    {"saved after 9999", [](dang& d) { d.away().saved_at = kLatestSavedAt + 1; },
     "lixian.saved_at 253402300800 is no time"},
    {"paid to the last second", [](dang& d) { d.away().paid_to = kLatestSavedAt; }, ""},
    {"paid to before 1970", [](dang& d) { d.away().paid_to = -1; }, "lixian.paid_to -1 is no time"},
    {"paid to after 9999", [](dang& d) { d.away().paid_to = kLatestSavedAt + 1; },
     "lixian.paid_to 253402300800 is no time"},
    {"no kills away", [](dang& d) { d.away().kills = 0; }, ""},
    {"kills below 0", [](dang& d) { d.away().kills = -1; }, "lixian.kills is below 0"},
    {"time away below 0", [](dang& d) { d.away().away_seconds = -1; },
     "lixian.away_seconds is below 0"},
};

}  // namespace

TEST(RecordCheck, EachValueAtItsEdgePassesAndOnePastIsNamed) {
    EXPECT_EQ(fault_of(sound_record()), "");
    for (const Edge& e : kEdges) {
        SCOPED_TRACE(e.id);
        dang d = sound_record();
        e.change(d);
        std::string said = fault_of(d);
        if (e.says.empty())
            EXPECT_EQ(said, "");
        else
            EXPECT_NE(said.find(e.says), std::string::npos) << said;
    }
}

TEST(RecordCheck, ASoundFileReadsWithNothingRepairedOrMissing) {
    CheckedRecord c = read_checked(to_text(sound_record()));
    EXPECT_EQ(c.record, sound_record());
    EXPECT_EQ(c.repaired, std::vector<std::string>{});
    EXPECT_EQ(c.missing, std::vector<std::string>{});
}

TEST(RecordCheck, AFileWithoutTheCharacterIsRefusedNotRepaired) {
    ojson j = to_json(sound_record());
    j.erase("juse");
    try {
        read_checked(j.dump());
        ADD_FAILURE() << "accepted";
    } catch (const RecordError& e) {
        EXPECT_NE(std::string(e.what()).find("juse is missing"), std::string::npos) << e.what();
    }
}

// The repair note quotes the value it replaced: whole up to 40 bytes, the first 40 and "..."
// past that, so that a huge value cannot flood the log.
TEST(RecordCheck, TheRepairNoteQuotesALongValueCut) {
    struct Case {
        const char* id;
        std::string map, quoted;
    } cases[] = {
        {"40 bytes", std::string(40, 'n'), "\"" + std::string(40, 'n') + "\""},
        {"41 bytes", "x" + std::string(40, '9'), "\"x" + std::string(39, '9') + "...\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        dang d = sound_record();
        d.juese().ditu_in = c.map;
        CheckedRecord r = read_checked(to_text(d));
        EXPECT_EQ(r.record.juese().ditu_in, "0");
        ASSERT_EQ(r.repaired.size(), 1u);
        EXPECT_EQ(r.repaired[0],
                  "juse.ditu_in " + c.quoted + " names no map " + kMaps + "; set to map 0");
    }
}

// Every key the stored text lacks is named by its path, whichever piece of a list it is in.
TEST(RecordCheck, MissingKeysAreNamedByTheirPaths) {
    ojson j = to_json(sound_record());
    j.erase("gg_Cs");
    j["juse"].erase("teshenma");
    j["zhuangbei_sz"][0].erase("name");
    j["zhuangbei_sz"][5].erase("jy");
    j["lixian"].erase("kills");
    CheckedRecord c = read_checked(j.dump());
    EXPECT_EQ(c.missing, (std::vector<std::string>{"gg_Cs", "juse.teshenma", "zhuangbei_sz[0].name",
                                                   "zhuangbei_sz[5].jy", "lixian.kills"}));
    EXPECT_EQ(c.record.juese().teshenma, "0");
    EXPECT_EQ(c.record.zhuangbei_sz.at(5).jy, "0");
}

// Damaged or hostile text the game never writes: closers and commas with nothing open, and
// the counts of lists nested in lists, each kept apart.
TEST(SaveBounds, StrayClosersAndNestedListsAreCountedWhereTheyStand) {
    auto repeat = [](const std::string& s, size_t n) {
        std::string out;
        for (size_t i = 0; i < n; ++i) out += (i ? "," : "") + s;
        return out;
    };
    const std::string deep = std::string(kMaxSaveDepth, '[') + std::string(kMaxSaveDepth, ']');
    struct Case {
        const char* id;
        std::string text;
        const char* says;  // nullptr: within the bounds (the parser judges the rest)
    } cases[] = {
        {"closers before anything opens", "]]}}" + deep, nullptr},
        {"a comma before anything opens", ",1," + deep, nullptr},
        {"numbers right before their closers", "[" + repeat("[[1],{\"a\":2}]", 200) + "]", nullptr},
        {"a comma at the deepest level",
         std::string(kMaxSaveDepth, '[') + "1,2" + std::string(kMaxSaveDepth, ']'), nullptr},
        {"a list of lists of lists at the limit", "[" + repeat("[[1,2]]", kMaxSaveEntries) + "]",
         nullptr},
        {"a list of lists of lists past it", "[" + repeat("[[1,2]]", kMaxSaveEntries + 1) + "]",
         "more than 1000 entries"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        try {
            check_bounds(c.text);
            EXPECT_EQ(c.says, nullptr) << "passed";
        } catch (const RecordError& e) {
            ASSERT_NE(c.says, nullptr) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}
