// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The save record: the character, times, owned pieces, per-map drop counters, and the
// JSON form the store writes (keys in declaration order).
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "state/lixian_data.h"

namespace fz {

using ojson = nlohmann::ordered_json;

struct juese_data {
    std::string level;    // set by start-up ("1")
    std::string ditu_in;  // set by start-up ("0")
    std::string jy = "0";
    std::string hp = "-1";
    std::string jy_dan = "0";
    std::string zhandou_cs = "1";
    std::string ditu_act = "0";
    std::string libao = "0";
    std::string tequan = "0";
    std::string teshenma = "0";
    bool operator==(const juese_data&) const = default;
};

struct shijian {
    int64_t regtime = 0;
    int32_t day = -1;
    int32_t qiandao_day = -1;
    int64_t gtime = 0;
    int64_t ntime = 0;
    bool operator==(const shijian&) const = default;
};

struct class_zb {
    std::string zid;
    std::string level;
    std::string name;
    std::string jy = "0";
    bool operator==(const class_zb&) const = default;
};

struct diao_luo {
    std::vector<std::string> ls_sz;
    bool operator==(const diao_luo&) const = default;
};

struct dang {
    std::string gg_Cs = "0";
    std::string mijing_Cs = "0";
    std::optional<juese_data> juse;  // absent in the bare record until start-up
    std::vector<std::string> xf_pz_str;
    std::vector<class_zb> zhuangbei_sz;
    std::vector<std::string> wp_sz;
    std::vector<std::string> add_sx{"0", "0", "0"};
    std::vector<diao_luo> diaoluo;
    std::vector<std::string> xf_pz = std::vector<std::string>(10);
    std::optional<shijian> shijian_;  // key "shijian"
    int32_t tt = 0;
    std::string jieduan = "0";
    // Written only when present, so a record that never had it keeps its bytes.
    std::optional<TimeAndTotals> lixian;
    bool operator==(const dang&) const = default;

    juese_data& juese() { return juse.value(); }
    shijian& times() { return shijian_.value(); }
    TimeAndTotals& away() { return lixian ? *lixian : lixian.emplace(); }
};

ojson to_json(const dang& d);
// Reads a stored record. Missing keys keep the record's defaults (each one logged as a
// warning); a key of the wrong JSON type throws record_error. What reading sets right in
// the lenient lixian key goes into `set_right` when given, else to the log.
dang from_json(const ojson& j, std::vector<std::string>* set_right = nullptr);
// Pretty-printed JSON text of the record, exactly as the save file holds it.
std::string to_text(const dang& d);
dang from_text(const std::string& text);

struct RecordError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace fz
