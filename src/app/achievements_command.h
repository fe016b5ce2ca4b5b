// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The console's `achievements`: every achievement in the panel's order, as one JSON line.
#pragma once

#include <string>

namespace fz::app {

std::string achievements_command();

}  // namespace fz::app
