// The player identifier the age check is started with, kept in "/vethra.json" apart from
// the saves: created once, then the same text on every start. It is read as bounded as the
// save; a file that is too large (or cannot be read) is kept as it is and this start uses
// an identifier of its own.
#include "platform/host.h"
#include "platform/log.h"
#include "state/numtext.h"
#include "state/save_store.h"

namespace fz {

std::string JsonSaveLoadModule::ret_shiming_id() {
    static const std::string kName = "vethra.json";
    // The game writes a dozen digits; this is a generous bound, not a format.
    constexpr size_t kMaxIdBytes = 64 * 1024;
    auto& folder = platform::host().data();
    if (folder.exists(kName)) {
        try {
            return folder.read(kName, kMaxIdBytes);
        } catch (const std::exception& e) {
            platform::log_warning("{} ignored: {}", folder.file(kName), e.what());
            return gen(platform::host().random().range_f(1e9f, 1e10f));
        }
    }
    std::string id = gen(platform::host().random().range_f(1e9f, 1e10f));
    folder.write(kName, id);
    return id;
}

}  // namespace fz
