// The save tools of the command line: show, export and import the stored record.
#pragma once

#include <string>

#include "app/settings.h"

namespace fz::app {

// action is "show", "export" or "import"; file is the argument of export and import.
// Gives the exit code; messages go to standard output and standard error.
int save_tool(const std::string& action, const std::string& file, const Settings& settings);

}  // namespace fz::app
