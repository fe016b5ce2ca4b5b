// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The player identifier the age check is started with, kept in "/vethra.json" apart from
// the saves: created once, then the same text on every start. It is read bounded, as the
// save is: a file too large is never read, and (as one that cannot be read) costs this
// start its age check, kept as it is.
#include "platform/host.h"
#include "state/numtext.h"
#include "state/save_store.h"

namespace fz {

std::string JsonSaveLoadModule::ret_shiming_id() {
    static const std::string kName = "vethra.json";
    // The game writes a dozen digits; this is a generous bound, not a format.
    constexpr size_t kMaxIdBytes = 64 * 1024;
    auto& folder = platform::host().data();
    if (folder.exists(kName)) return folder.read(kName, kMaxIdBytes);
    std::string id = gen(platform::host().random().range_f(1e9f, 1e10f));
    folder.write(kName, id);
    return id;
}

}  // namespace fz
