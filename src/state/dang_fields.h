// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The save record's field list, the one place that names its keys and their order. Reading
// (dang.cpp), the JSON tree (dang.cpp) and the save file's text (dang_text.cpp) are each a
// visitor walked over these lists, so a new field is one line here.
//
// A visitor has, for a key and the member behind it:
//   text(key, std::string)          integer(key, int32_t or int64_t)
//   texts(key, std::vector<std::string>)
//   integers(key, std::vector<int64_t>)   (the time-away key's lists, written only)
//   object(key, std::optional<T>)   an object of T's fields, or null when absent
//   objects(key, std::vector<T>)    a list of such objects
//   tail(key, std::optional<T>)     the record's last key, written only when present
// Each is called with a const member when writing and a mutable one when reading.
#pragma once

#include <type_traits>

#include "state/dang.h"

namespace fz::record_fields {

// R itself, or R read-only.
template <class T, class R>
concept either = std::is_same_v<std::remove_const_t<T>, R>;

template <class V>
void visit(V& v, either<juese_data> auto& j) {
    v.text("level", j.level);
    v.text("ditu_in", j.ditu_in);
    v.text("jy", j.jy);
    v.text("hp", j.hp);
    v.text("jy_dan", j.jy_dan);
    v.text("zhandou_cs", j.zhandou_cs);
    v.text("ditu_act", j.ditu_act);
    v.text("libao", j.libao);
    v.text("tequan", j.tequan);
    v.text("teshenma", j.teshenma);
}

template <class V>
void visit(V& v, either<shijian> auto& s) {
    v.integer("regtime", s.regtime);
    v.integer("day", s.day);
    v.integer("qiandao_day", s.qiandao_day);
    v.integer("gtime", s.gtime);
    v.integer("ntime", s.ntime);
}

template <class V>
void visit(V& v, either<class_zb> auto& z) {
    v.text("zid", z.zid);
    v.text("level", z.level);
    v.text("name", z.name);
    v.text("jy", z.jy);
}

template <class V>
void visit(V& v, either<diao_luo> auto& x) {
    v.texts("ls_sz", x.ls_sz);
}

template <class V>
void visit(V& v, either<EarnedAt> auto& e) {
    v.text(kEarnedKeys[0], e.id);
    v.integer(kEarnedKeys[1], e.at);
    v.integer(kEarnedKeys[2], e.tt);
}

// Read by lixian_from_json (lenient); the visitors only write it.
template <class V>
void visit(V& v, either<TimeAndTotals> auto& x) {
    for (const TotalsField& f : kTotalsFields)
        if (!f.only_when_set || x.*f.member > 0) v.integer(f.key, x.*f.member);
    for (const GoalFigure& f : kGoalFigures)
        if (x.*f.member) v.integer(f.key, *(x.*f.member));
    for (const GoalList& f : kGoalLists)
        if (x.*f.member) v.integers(f.key, *(x.*f.member));
    if (x.earned) v.objects("earned", *x.earned);
}

template <class V>
void visit(V& v, either<dang> auto& d) {
    v.text("gg_Cs", d.gg_Cs);
    v.text("mijing_Cs", d.mijing_Cs);
    v.object("juse", d.juse);
    v.texts("xf_pz_str", d.xf_pz_str);
    v.objects("zhuangbei_sz", d.zhuangbei_sz);
    v.texts("wp_sz", d.wp_sz);
    v.texts("add_sx", d.add_sx);
    v.objects("diaoluo", d.diaoluo);
    v.texts("xf_pz", d.xf_pz);
    v.object("shijian", d.shijian_);
    v.integer("tt", d.tt);
    v.text("jieduan", d.jieduan);
    v.tail("lixian", d.lixian);
}

}  // namespace fz::record_fields
