// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The save tools of the command line: show, export and import the stored record, list and
// restore the saves kept aside.
#pragma once

#include <string>

#include "app/settings.h"

namespace fz::app {

// action is "show", "export", "import", "list" or "restore"; file is the argument of
// export, import and restore (the kept name).
// Gives the exit code; messages go to standard output and standard error.
int save_tool(const std::string& action, const std::string& file, const Settings& settings);

}  // namespace fz::app
