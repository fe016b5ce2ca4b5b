// The console's `achievements`: every achievement in the panel's order, as one JSON line.
#pragma once

#include <string>

namespace fz::app {

std::string achievements_command();

}  // namespace fz::app
