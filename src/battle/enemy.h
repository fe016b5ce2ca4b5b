// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The monster record a map fields: its level and attributes from the map's difficulty, and
// the named bosses' extras. Shared by the fights and by the screen that warns of them.
#pragma once

#include "state/shuxing_obj.h"
#include "world/ditu.h"

namespace fz {

shuxing_obj enemy_record(const ditu_gouzao& row);

}  // namespace fz
