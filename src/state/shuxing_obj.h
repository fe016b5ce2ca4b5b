// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The attribute record of one fighter; every attribute but the side is decimal text.
#pragma once

#include <optional>
#include <string>

namespace fz {

struct shuxing_obj {
    int bat_sty = 0;
    std::optional<std::string> name;
    std::string level;
    std::string atk;
    std::string hp;
    std::string sudu;
    std::string dsudu;
    std::string def;
    std::string cri;
    std::string crish;
    std::string maxhp;
    std::string zhenshang = "0";
    std::string fanshang;
    std::string xixue;
    std::string d_swei;
    std::string fantan = "0";
};

}  // namespace fz
