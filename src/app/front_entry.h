// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The two entry points of the window module fangzhi_front.so: the module defines them,
// the executable finds them by name when it first needs a window or a picture.
#pragma once

#include <string>
#include <vector>

#include "app/front.h"
#include "app/settings.h"
#include "platform/host.h"

extern "C" {
// Runs the window until it is closed; gives the exit code. Never throws.
int fz_run_window(const fz::app::Settings* settings);
// Writes the screenshot; gives false with the reason in *error instead of throwing.
bool fz_write_screenshot(fz::platform::Host* host, const std::string* path,
                         const fz::app::Settings* settings, std::string* error);
// Lists what a frame of w x h pixels draws; false with the reason in *error on failure.
bool fz_measure_screen(fz::platform::Host* host, int w, int h, const fz::app::Settings* settings,
                       std::vector<fz::front::DrawnPart>* out, std::string* error);
// The message box of a start on a folder another game holds. Never throws.
void fz_show_folder_busy(const std::string* folder);
}

namespace fz::app {

// Looked for beside the executable, then in the installed library folder.
inline constexpr const char* kFrontModule = "fangzhi_front.so";
using RunWindowEntry = decltype(&fz_run_window);
using WriteScreenshotEntry = decltype(&fz_write_screenshot);
using ShowFolderBusyEntry = decltype(&fz_show_folder_busy);
using MeasureScreenEntry = decltype(&fz_measure_screen);

}  // namespace fz::app
