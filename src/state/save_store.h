// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The save store: the live record to "cundang.json" in the data folder and back,
// encrypted and Base64-encoded when the switch is "1".
#pragma once

#include <optional>
#include <string>

#include "platform/storage.h"
#include "state/dang.h"
#include "state/record_check.h"

namespace fz {

struct JsonSaveLoadModule {
    static inline const std::string kSaveName = "cundang.json";
    // The previous good save, kept by every save that replaces one.
    static inline const std::string kBackupName = "cundang.json.bak";

    // Cipher settings, as texts of 32 and 16 characters; their UTF-8 bytes are the key and
    // vector. Set once before the first use.
    static void configure(const std::string& key_text, const std::string& iv_text);

    // Replaces the save durably; the save it replaces is kept as the backup when it is a
    // good one, and moved aside (never overwritten) when it is not. Throws on failure, and
    // the old file is then left as it was: UnreadableSave (save_fit.h) when the file would
    // not read back.
    static void SaveData(const dang& record);
    // The stored record, or none when the file is absent (logs "File not found: " + path).
    // Throws when the file cannot be decoded, decrypted or parsed.
    static std::optional<dang> LoadData(const std::string& fileName);

    static std::string Encrypt(const std::string& text);
    static std::string Decrypt(const std::string& text);

    // File text of a record under the current switch, and back.
    static std::string encode(const dang& record);
    static dang decode(const std::string& content);
    // decode, and the record's checks (record_check.h): throws record_error (or the
    // cipher's error) naming the fault.
    static CheckedRecord decode_checked(const std::string& content);

    // The save file as it is now was read back sound (or written by us): the next save may
    // keep it as the backup without reading it again.
    static void trust_current();

    // The player identifier kept in "/vethra.json".
    static std::string ret_shiming_id();

  private:
    static inline std::string key;
    static inline std::string iv;
    // Folder path and stamp of the save file last known good.
    static inline std::string trusted_path;
    static inline std::optional<platform::FileStamp> trusted;
};

// Moves `name` in the data folder aside as "<name>.<why>-<UTC time>" (a free name) and gives
// the new name: a file the game cannot use is kept, never overwritten or deleted. When
// `name` is a symbolic link the link stays and the file it points to is kept aside.
std::string move_aside(const std::string& name, const std::string& why);
// The content of a save file in the data folder; throws (without reading it) when the file
// is larger than any save may be.
std::string read_save(const std::string& name);
// The same name, for a copy that stays while `name` itself goes on being used.
std::string aside_name(const std::string& name, const std::string& why);
// Keeps the file as it is now under aside_name(name, why) (a second name, or a copy) while
// `name` goes on being used; gives the new name.
std::string keep_aside(const std::string& name, const std::string& why);

// Files set aside of one kind (the `why` of their names: damaged, incomplete, repaired,
// replaced, kept) stay at most this many, the newest by the time in their names: each new
// one, once it is safely in the folder, removes the oldest beyond the bound.
inline constexpr size_t kKeptPerKind = 20;
void prune_aside(const std::string& why);

}  // namespace fz
