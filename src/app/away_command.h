// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The console's `away SECONDS`: plays time away as start-up does and answers with its
// summary as one JSON object on one line.
#pragma once

#include <string>

namespace fz::app {

// Throws std::invalid_argument or std::runtime_error with the reason.
std::string away_command(const std::string& arg);

}  // namespace fz::app
