// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's word on a start refused because another game holds the data folder: the
// player started it from a desktop and sees no standard error.
#include <SDL.h>

#include <string>

#include "app/front.h"

namespace fz::front {

void show_folder_busy(const std::string& folder) {
    // Without the video subsystem SDL only tries outside helper programs to draw the box.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;  // no display: the error line is all
    std::string text = "方志已在运行\n\n" + folder;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "方志", text.c_str(), nullptr);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

}  // namespace fz::front
