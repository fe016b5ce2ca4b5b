// The window's word on a start refused because another game holds the data folder: the
// player started it from a desktop and sees no standard error.
#include <SDL.h>

#include <string>

#include "app/front.h"

namespace fz::app {

void show_folder_busy(const std::string& folder) {
    std::string text = "方志已在运行\n\n" + folder;
    // Without a display there is no box; the line on standard error is all there is.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "方志", text.c_str(), nullptr);
}

}  // namespace fz::app
