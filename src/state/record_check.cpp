// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The checks a stored record passes before the game runs on it; a fault found later would
// crash the game or, worse, be saved over the player's file.
#include "state/record_check.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/cipher.h"
#include "state/numtext.h"
#include "state/save_bounds.h"
#include "state/tables/ditu_table.h"
#include "state/tables/zhuangbei_table.h"

namespace fz {

namespace {
// Checks in this file fail through here. Being noreturn, it lets callers carry on after a test as
// if the value were good.
[[noreturn]] void fault(const std::string& what) {
    throw RecordError(what);
}

std::string quoted(const std::string& s) {
    return "\"" + (s.size() > 40 ? s.substr(0, 40) + "..." : s) + "\"";
}

int32_t integer(const std::string& where, const std::string& text) {
    // The text is tested before it is converted, so to_i only gets text that is_int accepts.
    if (!is_int(text)) fault(where + " is not an integer: " + quoted(text));
    return to_i(text);
}

void number(const std::string& where, const std::string& text) {
    // The finite test catches text that looks like a number but converts to infinity or NaN.
    if (!is_num(text) || !std::isfinite(to_f(text)))
        fault(where + " is not a number: " + quoted(text));
}

void length(const std::string& where, size_t have, size_t want) {
    if (have != want)
        fault(where + " holds " + std::to_string(have) + " entries, not " + std::to_string(want));
}

// A bag holds at most 6 pieces, no two with the same zid, each zid an index into the equipment
// table.
void check_bag(const std::vector<class_zb>& bag) {
    if (bag.size() > 6)
        fault("zhuangbei_sz holds " + std::to_string(bag.size()) + " pieces, more than 6");
    const auto& table = kZhuangbeiTable;
    std::set<int32_t> seen;
    for (size_t i = 0; i < bag.size(); ++i) {
        const class_zb& p = bag[i];
        std::string at = "zhuangbei_sz[" + std::to_string(i) + "]";
        int32_t zid = integer(at + ".zid", p.zid);
        // The sign is tested before the cast, since -1 as size_t would be a huge index. The lookup
        // of max_level below relies on this range.
        if (zid < 0 || static_cast<size_t>(zid) >= table.size())
            fault(at + ".zid " + p.zid + " is not an equipment id (0 to " +
                  std::to_string(table.size() - 1) + ")");
        if (!seen.insert(zid).second) fault(at + ".zid " + p.zid + " is already in the bag");
        int32_t level = integer(at + ".level", p.level);
        if (level < 1) fault(at + ".level " + p.level + " is below 1");
        // A maximum that is not an integer text sets no upper limit; the level must then only be
        // at least 1.
        const std::string& max = table[static_cast<size_t>(zid)].max_level;
        if (is_int(max) && level > to_i(max))
            fault(at + ".level " + p.level + " is above the piece's maximum " + max);
        integer(at + ".jy", p.jy);
    }
}

// A map index that names no map came from outside the game (the map switch only ever
// stores table indices): the character goes back to the first map, and the rest of the
// progress is kept.
void repair_map(CheckedRecord& c) {
    const auto& maps = kDituTable;
    // A missing juse is not repaired; check_record reports it afterwards.
    if (!c.record.juse) return;
    std::string& in = c.record.juse->ditu_in;
    if (is_int(in) && to_i(in) >= 0 && static_cast<size_t>(to_i(in)) < maps.size()) return;
    // `was` refers to the same string as `in`, so the message must be built before the assignment
    // below, or it would quote "0" as the old value.
    const std::string& was = in;
    c.repaired.push_back("juse.ditu_in " + quoted(was) + " names no map (0 to " +
                         std::to_string(maps.size() - 1) + "); set to map 0");
    in = "0";
}

// The game's clock only counts up from 0, and the last defeat is a time of it: a clock
// below 0 or a defeat after it came from outside. The clock starts again from 0, and the
// time without a defeat from now, so neither counts toward an achievement.
void repair_clock(CheckedRecord& c) {
    dang& d = c.record;
    if (d.tt < 0) {
        c.repaired.push_back("tt " + std::to_string(d.tt) + " is below 0; set to 0");
        d.tt = 0;
    }
    if (!d.lixian || !d.lixian->unbeaten_since || *d.lixian->unbeaten_since <= d.tt) return;
    c.repaired.push_back("lixian.unbeaten_since " + std::to_string(*d.lixian->unbeaten_since) +
                         " is after the game time " + std::to_string(d.tt) + "; set to it");
    d.lixian->unbeaten_since = d.tt;
}

// Counts of items held, fruits eaten and fruits dropped are never below 0 in play; one that
// is came from outside, and counts as none rather than as a debt every sum must carry.
void repair_counts(CheckedRecord& c) {
    dang& d = c.record;
    auto at_least_zero = [&](const std::string& where, std::string& count) {
        // What is no number, or no finite one, is the check's to refuse.
        if (!is_num(count) || !std::isfinite(to_f(count)) || to_f(count) >= 0) return;
        const std::string was = count;
        c.repaired.push_back(where + " " + quoted(was) + " is below 0; set to \"0\"");
        count = "0";
    };
    for (size_t i = 0; i < d.wp_sz.size(); ++i)
        at_least_zero("wp_sz[" + std::to_string(i) + "]", d.wp_sz[i]);
    for (size_t i = 0; i < d.add_sx.size(); ++i)
        at_least_zero("add_sx[" + std::to_string(i) + "]", d.add_sx[i]);
    for (size_t m = 0; m < d.diaoluo.size(); ++m)
        for (size_t k = 0; k < d.diaoluo[m].ls_sz.size(); ++k)
            at_least_zero("diaoluo[" + std::to_string(m) + "].ls_sz[" + std::to_string(k) + "]",
                          d.diaoluo[m].ls_sz[k]);
}

// Reading already turned bad values into 0; a record built otherwise must hold no estimate
// a start could take for hours away.
void check_away(const TimeAndTotals& x) {
    if (x.saved_at < 0 || x.saved_at > kLatestSavedAt)
        fault("lixian.saved_at " + std::to_string(x.saved_at) + " is no time");
    if (x.paid_to < 0 || x.paid_to > kLatestSavedAt)
        fault("lixian.paid_to " + std::to_string(x.paid_to) + " is no time");
    // The totals have only a lower bound; the two times above also have a latest value.
    for (auto [key, v] :
         {std::pair{"kills", x.kills}, std::pair{"defeats", x.defeats}, std::pair{"gold", x.gold},
          std::pair{"exp", x.exp}, std::pair{"away_seconds", x.away_seconds}})
        if (v < 0) fault(std::string("lixian.") + key + " is below 0");
}

// Walks both documents side by side, driven by `full`. A missing key adds its path and is not
// entered, so a lost object gives one entry, not one for each member. If juse has a level but no
// jy, the result is "juse.jy". Keys found only in `doc` and values of differing kinds are passed
// over.
void walk_missing(const ojson& doc, const ojson& full, const std::string& at,
                  std::vector<std::string>& out) {
    if (full.is_object() && doc.is_object()) {
        for (auto it = full.begin(); it != full.end(); ++it) {
            std::string path = at.empty() ? it.key() : at + "." + it.key();
            auto d = doc.find(it.key());
            if (d == doc.end())
                out.push_back(path);
            else
                walk_missing(*d, it.value(), path, out);
        }
    } else if (full.is_array() && doc.is_array()) {
        // Only positions present in both arrays are compared; entries that one side has beyond the
        // other are not reported.
        for (size_t i = 0; i < std::min(full.size(), doc.size()); ++i)
            walk_missing(doc[i], full[i], at + "[" + std::to_string(i) + "]", out);
    }
}
}  // namespace

// The two required parts are tested first because juse is dereferenced right after. The first
// fault throws, so later checks may rely on earlier ones.
void check_record(const dang& d) {
    if (!d.juse) fault("juse is missing");
    if (!d.shijian_) fault("shijian is missing");

    const juese_data& j = *d.juse;
    int32_t level = integer("juse.level", j.level);
    if (level < 1) fault("juse.level " + j.level + " is below 1");
    number("juse.jy", j.jy);
    int32_t map = integer("juse.ditu_in", j.ditu_in);
    const auto& maps = kDituTable;
    if (map < 0 || static_cast<size_t>(map) >= maps.size())
        fault("juse.ditu_in " + j.ditu_in + " is not a map (0 to " +
              std::to_string(maps.size() - 1) + ")");

    check_bag(d.zhuangbei_sz);

    // Counters past the item table are left alone: the item list only shows catalogue ids.
    for (size_t i = 0; i < d.wp_sz.size(); ++i)
        integer("wp_sz[" + std::to_string(i) + "]", d.wp_sz[i]);

    // The length must be settled before the fixed indices below are read. The third entry may be a
    // fraction, the first two may not.
    length("add_sx", d.add_sx.size(), 3);
    integer("add_sx[0]", d.add_sx[0]);
    integer("add_sx[1]", d.add_sx[1]);
    number("add_sx[2]", d.add_sx[2]);

    // The number of maps is free, but each one needs exactly four counters.
    for (size_t m = 0; m < d.diaoluo.size(); ++m) {
        std::string at = "diaoluo[" + std::to_string(m) + "].ls_sz";
        const auto& counts = d.diaoluo[m].ls_sz;
        length(at, counts.size(), 4);
        for (size_t k = 0; k < counts.size(); ++k)
            integer(at + "[" + std::to_string(k) + "]", counts[k]);
    }

    // Only the number of entries is checked here, not what they hold.
    length("xf_pz", d.xf_pz.size(), 10);
    integer("jieduan", d.jieduan);
    if (d.lixian) check_away(*d.lixian);
}

CheckedRecord read_checked(const std::string& text, MissingKeys missing) {
    check_bounds(text);
    if (!platform::valid_utf8(text)) fault("not UTF-8 text");
    ojson j;
    try {
        j = ojson::parse(text);
    } catch (const nlohmann::json::exception& e) {
        fault(std::string("not JSON: ") + e.what());
    }
    CheckedRecord c;
    c.record = from_json(j, &c.repaired);
    repair_map(c);
    repair_clock(c);
    repair_counts(c);
    check_record(c.record);
    if (missing == MissingKeys::listed) c.missing = missing_keys(j, c.record);
    return c;
}

// Writing the record back out gives the full set of keys to compare with, so a newly saved field
// is covered without a list to maintain here.
std::vector<std::string> missing_keys(const ojson& doc, const dang& read) {
    std::vector<std::string> out;
    walk_missing(doc, to_json(read), "", out);
    return out;
}

}  // namespace fz
