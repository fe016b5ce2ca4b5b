// Placeholder definitions until the window, services and save tools land; removed by them.
#include <iostream>

#include "app/front.h"
#include "app/save_tool.h"
#include "app/services.h"

namespace fz::app {
void install_services(platform::Host&, const Settings&) {}
int run_window(const Settings&) {
    std::cerr << "fangzhi: the window is not available in this build; run fangzhi --headless\n";
    return 1;
}
void write_screenshot(platform::Host&, const std::string&, const Settings&) {
    throw std::runtime_error("screenshots are not available in this build");
}
int save_tool(const std::string&, const std::string&, const Settings&) {
    std::cerr << "fangzhi: the save tools are not available in this build\n";
    return 1;
}
}  // namespace fz::app
