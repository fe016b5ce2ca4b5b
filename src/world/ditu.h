// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The world: the map table, the map display and its neighbours.
#pragma once

#include <vector>

#include "state/tables/ditu_table.h"

namespace fz {

struct ditu {
    static inline const std::vector<ditu_gouzao>& ditu_gouzao_sz = kDituTable;

    static void ditu_dis();
};

}  // namespace fz
