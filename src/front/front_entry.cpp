// The window module's entry points: the front-end's own functions, with no exception
// crossing back over the dlsym'd boundary.
#include "app/front_entry.h"

#include <exception>
#include <iostream>

#include "app/front.h"

extern "C" int fz_run_window(const fz::app::Settings* settings) {
    try {
        return fz::front::run_window(*settings);
    } catch (const std::exception& e) {
        std::cerr << "fangzhi: window: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "fangzhi: window: unknown failure\n";
    }
    return 1;
}

extern "C" bool fz_write_screenshot(fz::platform::Host* host, const std::string* path,
                                    const fz::app::Settings* settings, std::string* error) {
    try {
        fz::front::write_screenshot(*host, *path, *settings);
        return true;
    } catch (const std::exception& e) {
        *error = e.what();
    } catch (...) {
        *error = "unknown failure";
    }
    return false;
}

extern "C" bool fz_measure_screen(fz::platform::Host* host, int w, int h,
                                  const fz::app::Settings* settings,
                                  std::vector<fz::front::DrawnPart>* out, std::string* error) {
    try {
        fz::front::measure_screen(*host, w, h, *settings, *out);
        return true;
    } catch (const std::exception& e) {
        *error = e.what();
    } catch (...) {
        *error = "unknown failure";
    }
    return false;
}

extern "C" void fz_show_folder_busy(const std::string* folder) {
    try {
        fz::front::show_folder_busy(*folder);
    } catch (...) {
        // The refusal has been said on standard error already.
    }
}
