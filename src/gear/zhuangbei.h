// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Equipment: the 21-row catalogue, the six-slot bag, the detail panel and selling.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "state/tables/zhuangbei_table.h"

namespace fz {

struct class_zb;  // state/dang.h

struct zhuangbei {
    static inline const std::vector<gouzao_zb>& zhuangbei_gouzao_sz = kZhuangbeiTable;
    static const std::array<std::string, 8> shuxing_name;
    static const std::array<std::string, 6> shengji_name;
    static inline int int_zhuangbei = 0;

    static bool add_zb(const std::string& zid);
    // Why the bag would not take back a piece it once held (one sold, bought back as it
    // was), as the message to show, or none: a piece of its kind is held (one of a kind, the
    // six 绝世好剑 stages among them, or a levelling one, whose two levels do not add up), or
    // the bag is full.
    static std::optional<std::string> refuses_back(const std::string& zid);
    // Puts such a piece back with its level and experience, by those rules; shows the
    // message and gives false when refused.
    static bool put_back(const class_zb& piece);
    static void zhuangbei_dis();
    static void zhuangbei_xq(int xx);
    static void zhuangbei_cs();
    static void reset();

    // The catalogue row a stored id names; throws when the id is no number or no row.
    static const gouzao_zb& catalogue_row(const std::string& zid);
};

}  // namespace fz
