// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A save that cannot be read is kept under a name with the time and never written over;
// the backup takes its place when it reads, else the game starts a new record.
#include "state/save_guard.h"

#include "platform/host.h"
#include "platform/log.h"
#include "state/globe.h"
#include "state/save_store.h"
#include "state/slots.h"

namespace fz {

namespace {
using platform::log_error;
using platform::log_info;
using platform::log_warning;
using Store = JsonSaveLoadModule;

// Start-up has published the controls by the time the save loads; a tool has none.
void tell_player(const std::string& text) {
    if (globe::g_arry_text.size() > +text::message_template &&
        globe::g_funqin_sz.size() > +box::messages)
        globe::text_dis_f(text, 80);
}

// The file read and checked, or the reason it cannot be used.
std::optional<CheckedRecord> try_read(const std::string& name, std::string& reason) {
    try {
        return Store::decode_checked(read_save(name));
    } catch (const std::exception& e) {
        reason = e.what();
        return std::nullopt;
    }
}

// Keys filled with defaults or values set right change the file at the next save, so its
// bytes are kept first.
void keep_if_incomplete(const std::string& name, const CheckedRecord& c) {
    if (c.missing.empty() && c.repaired.empty()) return;
    auto& data = platform::host().data();
    for (const std::string& r : c.repaired) log_warning("{}: {}", data.file(name), r);
    std::string what = c.repaired.empty()
                           ? fmt::format("lacked {} key(s), filled with defaults", c.missing.size())
                       : c.missing.empty()
                           ? fmt::format("was repaired")
                           : fmt::format("lacked {} key(s), filled with defaults, and was repaired",
                                         c.missing.size());
    try {
        std::string keep = keep_aside(name, c.repaired.empty() ? "incomplete" : "repaired");
        log_warning("{} {}; the file as it was is kept as {}", data.file(name), what, keep);
    } catch (const std::exception& e) {
        log_warning("{} {}; {}", data.file(name), what, e.what());
    }
}

// Moves an unusable file aside. When that fails the file stays where it is; the next save
// then tries again to move it before it writes (the store never writes over a bad save).
std::string set_aside(const std::string& name) {
    auto& data = platform::host().data();
    auto st = data.stamp(name);
    if (!st || !st->regular) return {};
    try {
        return move_aside(name, "damaged");
    } catch (const std::exception& e) {
        log_error("{}", e.what());
        return {};
    }
}

// No save at all. The game's own writes never leave the save missing, so the player (or
// another program) removed it, perhaps to start over: a new record, as for a first start.
// The backup is kept aside first, or the new record's saves would replace it.
void start_without_save() {
    auto& data = platform::host().data();
    const std::string& name = Store::kSaveName;
    const std::string& backup = Store::kBackupName;
    Store::LoadData(name);  // the usual first start: warns that the file is not found
    auto st = data.stamp(backup);
    if (!st) return;
    if (st->regular) {
        try {
            std::string kept = move_aside(backup, "kept");
            log_info("no save at {}; a new game starts and the backup is kept as {}",
                     data.file(name), kept);
        } catch (const std::exception& e) {
            log_error("the backup {} could not be kept aside: {}", data.file(backup), e.what());
        }
    }
    tell_player("未找到存档,已开始新游戏");
}

// The save would not read: the backup's record, put back as the save, or else a new game
// (the backup that would not read either set aside).
std::optional<dang> recover_from_backup() {
    auto& data = platform::host().data();
    const std::string& name = Store::kSaveName;
    const std::string& backup = Store::kBackupName;
    std::string backup_reason = "there is none";
    std::optional<CheckedRecord> restored;
    if (data.exists(backup)) restored = try_read(backup, backup_reason);
    if (restored) {
        try {
            data.write(name, data.read(backup));
            Store::trust_current();
            log_info("restored the save from {}", data.file(backup));
        } catch (const std::exception& e) {
            // The game still runs on the backup's record; the next save tries to write it.
            log_warning("the backup could not be put back as the save: {}", e.what());
        }
        keep_if_incomplete(backup, *restored);
        tell_player("存档损坏,已从备份恢复");
        return std::move(restored->record);
    }
    if (data.exists(backup)) {
        // The next saves would turn the new record's files into the backup: keep this one.
        std::string bad = set_aside(backup);
        log_error("backup {} cannot be read either ({}); {}", data.file(backup), backup_reason,
                  bad.empty() ? "left where it is" : "kept as " + bad);
    }
    tell_player("存档损坏,已开始新游戏");
    return std::nullopt;
}
}  // namespace

std::optional<dang> load_or_recover() {
    auto& data = platform::host().data();
    const std::string& name = Store::kSaveName;
    if (int n = data.remove_stale_temporaries())
        log_info("removed {} temporary file(s) of an interrupted save", n);
    if (!data.exists(name)) {
        start_without_save();
        return std::nullopt;
    }
    std::string reason;
    if (auto c = try_read(name, reason)) {
        keep_if_incomplete(name, *c);
        Store::trust_current();
        return std::move(c->record);
    }
    std::string aside = set_aside(name);
    log_error("save {} cannot be read ({}); {}", data.file(name), reason,
              aside.empty() ? "left where it is" : "kept as " + aside);
    return recover_from_backup();
}

}  // namespace fz
