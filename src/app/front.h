// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Front-ends of the game besides the console: the window and the screenshot.
#pragma once

#include <string>
#include <vector>

#include "app/settings.h"
#include "platform/host.h"

namespace fz::front {

// Runs the game in a window until it is closed; gives the exit code.
int run_window(const app::Settings& settings);
// Draws the screen as the window would and writes it as PNG; throws on failure.
void write_screenshot(platform::Host& host, const std::string& path, const app::Settings& settings);
// What the renderer draws for one control, in pixels of the output (top-left origin).
struct DrawnPart {
    const ui::Node* node = nullptr;
    bool text = false;  // the label's text, outline included; else the image
    float x = 0, y = 0, w = 0, h = 0;
    int px = 0;  // a text's font size in pixels, as drawn (after any fitting)
};
// Lays the screen out as the window would at w x h pixels, with the settings' font, and
// lists what it draws, back to front; throws on failure.
void measure_screen(platform::Host& host, int w, int h, const app::Settings& settings,
                    std::vector<DrawnPart>& out);
// A message box saying that the game already runs on `folder`; returns when it is closed.
// Nothing happens where no box can be shown.
void show_folder_busy(const std::string& folder);

}  // namespace fz::front
