// Damaged saves are kept under a name with the time, and the game starts a new record.
#include "state/save_guard.h"

#include <ctime>

#include "platform/host.h"
#include "platform/log.h"
#include "state/save_store.h"

namespace fz {

namespace {
std::string stamp() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}
}  // namespace

std::optional<dang> load_or_recover() {
    const std::string& name = JsonSaveLoadModule::kSaveName;
    try {
        return JsonSaveLoadModule::LoadData(name);
    } catch (const std::exception& e) {
        auto& data = platform::host().data();
        std::string aside = name + ".damaged-" + stamp();
        for (int n = 2; data.exists(aside); ++n) aside = name + ".damaged-" + stamp() + "-" + std::to_string(n);
        data.rename(name, aside);
        platform::log_error("save {} cannot be read ({}); kept as {}, starting a new record",
                            data.file(name), e.what(), aside);
        return std::nullopt;
    }
}

}  // namespace fz
