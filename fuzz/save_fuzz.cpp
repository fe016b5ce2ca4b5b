// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes what start-up does with a save file: decode (Base64, cipher, UTF-8), parse, check.
// The first byte picks the road: 0 the plain file, 1 the encrypted file as it lies on disk,
// 2 the rest encrypted with the right key first, so the parser is reached through the cipher.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/host.h"
#include "state/globe.h"
#include "state/record_check.h"
#include "state/save_store.h"

using namespace fz;

namespace {
bool set_up() {
    static platform::Host host;
    platform::set_host(&host);
    JsonSaveLoadModule::configure("fuzzing-key-not-a-real-secret-32", "fuzzing-iv-16byt");
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = set_up();
    (void)ready;
    if (size == 0) return 0;
    std::string content(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
        case 0:
            globe::cunjia_jiami = "0";
            break;
        case 1:
            globe::cunjia_jiami = "1";
            break;
        default:
            globe::cunjia_jiami = "1";
            content = JsonSaveLoadModule::Encrypt(content);
    }
    CheckedRecord c;
    try {
        c = JsonSaveLoadModule::decode_checked(content);
    } catch (const std::exception&) {
        return 0;  // refused: the file would be kept aside
    }
    // A record the game accepts must save, and the saved file must read back the same.
    std::string file = JsonSaveLoadModule::encode(c.record);
    CheckedRecord again = JsonSaveLoadModule::decode_checked(file);
    if (!(again.record == c.record) || !again.missing.empty() || !again.repaired.empty())
        std::abort();
    return 0;
}
