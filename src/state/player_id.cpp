// The player identifier the age check is started with, kept in "/vethra.json" apart from
// the saves: created once, then the same text on every start.
#include "platform/host.h"
#include "state/numtext.h"
#include "state/save_store.h"

namespace fz {

std::string JsonSaveLoadModule::ret_shiming_id() {
    static const std::string kName = "vethra.json";
    auto& folder = platform::host().data();
    if (folder.exists(kName)) return folder.read(kName);
    std::string id = gen(platform::host().random().range_f(1e9f, 1e10f));
    folder.write(kName, id);
    return id;
}

}  // namespace fz
