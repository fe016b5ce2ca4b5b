// Front-ends of the game besides the console: the window and the screenshot.
#pragma once

#include <string>

#include "app/settings.h"
#include "platform/host.h"

namespace fz::front {

// Runs the game in a window until it is closed; gives the exit code.
int run_window(const app::Settings& settings);
// Draws the screen as the window would and writes it as PNG; throws on failure.
void write_screenshot(platform::Host& host, const std::string& path, const app::Settings& settings);
// A message box saying that the game already runs on `folder`; returns when it is closed.
// Nothing happens where no box can be shown.
void show_folder_busy(const std::string& folder);

}  // namespace fz::front
