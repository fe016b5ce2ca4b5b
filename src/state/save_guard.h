// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Loading the save at start-up without ever losing it: a file that cannot be read is
// moved aside, never overwritten.
#pragma once

#include <optional>
#include <string>

#include "state/dang.h"

namespace fz {

// The stored record, or none (no file, or a damaged file moved aside and logged).
std::optional<dang> load_or_recover();

}  // namespace fz
