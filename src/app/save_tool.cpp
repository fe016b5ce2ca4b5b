// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// fangzhi save show | export FILE | import FILE | list | restore NAME: the stored record
// and the saves kept aside, for a player or a tool, read and checked exactly as start-up
// reads them.
#include "app/save_tool.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <vector>

#include "app/folder_guard.h"
#include "platform/cipher.h"
#include "platform/host.h"
#include "platform/log.h"
#include "screen/zhuye.h"
#include "state/globe.h"
#include "state/record_check.h"
#include "state/save_bounds.h"
#include "state/save_store.h"

namespace fz::app {

namespace {
using Store = JsonSaveLoadModule;
namespace fs = std::filesystem;

struct ToolError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Another game holds the folder: exit code 3, nothing changed.
struct BusyError : ToolError {
    using ToolError::ToolError;
};

void note_missing(const std::string& what, const CheckedRecord& c) {
    if (!c.missing.empty()) {
        std::string keys;
        for (auto& k : c.missing) keys += (keys.empty() ? "" : ", ") + k;
        std::cerr << "fangzhi: " << what << " lacks " << keys << "; filled with defaults\n";
    }
    for (auto& r : c.repaired) std::cerr << "fangzhi: " << what << ": " << r << "\n";
}

// A hint when the file seems written under the other encryption switch.
std::string switch_hint(const std::string& content) {
    bool looks_plain = content.find_first_not_of(" \t\r\n") != std::string::npos &&
                       content[content.find_first_not_of(" \t\r\n")] == '{';
    if (globe::cunjia_jiami == "1" && looks_plain)
        return " (it looks like a plain save: add --plain-save)";
    if (globe::cunjia_jiami != "1" && !looks_plain && !content.empty())
        return " (it may be encrypted: leave out --plain-save)";
    return "";
}

// A save file of the data folder read and checked; throws tool_error with the reason.
CheckedRecord read_kept(const std::string& name) {
    std::string content;
    try {
        content = read_save(name);
        return Store::decode_checked(content);
    } catch (const std::exception& e) {
        throw ToolError(std::string(e.what()) + switch_hint(content));
    }
}

CheckedRecord read_stored() {
    auto& data = platform::host().data();
    const std::string path = data.file(Store::kSaveName);
    if (!data.exists(Store::kSaveName)) throw ToolError("no save at " + path);
    try {
        CheckedRecord c = read_kept(Store::kSaveName);
        note_missing(path, c);
        return c;
    } catch (const ToolError& e) {
        throw ToolError("the save " + path + " cannot be read: " + e.what());
    }
}

std::string read_file(const std::string& file) {
    auto p = fs::absolute(file);
    try {
        platform::DataFolder folder(p.parent_path().string());
        if (auto st = folder.stamp(p.filename().string()); st && st->regular) check_size(st->size);
        return folder.read(p.filename().string(), kMaxSaveBytes);
    } catch (const std::exception& e) {
        throw ToolError(e.what());
    }
}

// Writes into what is already there: a device, a pipe, the file a link points to.
void write_through(const std::string& file, const std::string& text) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw ToolError("cannot open " + file + ": " + std::strerror(errno));
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            std::string why = std::strerror(errno);
            ::close(fd);
            throw ToolError("cannot write " + file + ": " + why);
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (::close(fd) != 0) throw ToolError("cannot write " + file + ": " + std::strerror(errno));
}

// True when the text was written through rather than as a new file.
bool write_file(const std::string& file, const std::string& text) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode)) throw ToolError(file + " is a folder");
        write_through(file, text);
        return true;
    }
    // A regular file (or a new name) is replaced whole, so a crash never leaves half of it.
    auto p = fs::absolute(file);
    if (p.filename().empty()) throw ToolError("no file name in " + file);
    try {
        platform::DataFolder(p.parent_path().string()).write(p.filename().string(), text);
    } catch (const std::exception& e) {
        throw ToolError(e.what());
    }
    return false;
}

// The tools that write the save take the folder as a game would, so that neither a
// running game undoes their work nor they its.
void hold_folder(std::optional<platform::FolderLock>& lock) {
    lock.emplace(platform::host().data().path());
    if (lock->busy()) throw BusyError(busy_line(*lock, "nothing was changed"));
    if (lock->refused()) throw BusyError(refused_line(*lock, "nothing was changed"));
}

int import_record(const std::string& file) {
    std::optional<platform::FolderLock> lock;
    hold_folder(lock);
    CheckedRecord c;
    try {
        c = read_checked(read_file(file));
    } catch (const std::exception& e) {
        throw ToolError(file + " is refused, nothing was changed: " + e.what());
    }
    note_missing(file, c);
    auto& data = platform::host().data();
    auto before = data.stamp(Store::kBackupName);
    Store::SaveData(c.record);
    std::cout << "imported " << file << " into " << data.file(Store::kSaveName);
    if (data.stamp(Store::kBackupName) != before)
        std::cout << "; the save it replaced is kept as " << data.file(Store::kBackupName);
    std::cout << "\n";
    return 0;
}

// A name of a save kept aside: the backup or a file set aside under a dated name, never
// the save itself nor a temporary file of a write under way.
bool kept_name(const std::string& name) {
    const std::string prefix = Store::kSaveName + ".";
    return name.size() > prefix.size() && name.starts_with(prefix) &&
           name.find(".tmp.") == std::string::npos && name.find('/') == std::string::npos;
}

struct KeptSave {
    std::string name;
    int64_t mtime_ns = 0;
    bool link = false;
};

std::vector<KeptSave> kept_saves() {
    auto& data = platform::host().data();
    std::vector<KeptSave> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(data.path(), ec)) {
        std::string name = e.path().filename().string();
        if (!kept_name(name)) continue;
        auto st = data.stamp(name);
        if (!st || !st->regular) continue;
        out.push_back({name, st->mtime_ns, st->link});
    }
    if (ec) throw ToolError("cannot list " + data.path() + ": " + ec.message());
    std::sort(out.begin(), out.end(), [](const KeptSave& a, const KeptSave& b) {
        return a.mtime_ns != b.mtime_ns ? a.mtime_ns > b.mtime_ns : a.name > b.name;
    });
    return out;
}

std::string utc_time(int64_t ns) {
    std::time_t t = static_cast<std::time_t>(ns / 1000000000);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

int list_kept() {
    auto all = kept_saves();
    if (all.empty())
        std::cerr << "fangzhi: no saves kept aside in " << platform::host().data().path() << "\n";
    for (const KeptSave& k : all) {
        std::string what;
        try {
            CheckedRecord c = read_kept(k.name);
            const dang& d = c.record;
            what = "level " + d.juse->level + ", gold " + (d.wp_sz.empty() ? "0" : d.wp_sz[0]);
        } catch (const ToolError& e) {
            what = std::string("cannot be read: ") + e.what();
        }
        // Names and reasons as one line each, whatever bytes the names hold.
        std::string name = platform::escape_text(k.name);
        if (k.link) {
            std::error_code ec;
            auto to = fs::read_symlink(platform::host().data().file(k.name), ec);
            name += " -> " + (ec ? std::string("?") : platform::escape_text(to.string()));
        }
        std::cout << name << "  " << utc_time(k.mtime_ns) << "  " << platform::escape_text(what)
                  << "\n";
    }
    return 0;
}

int restore_kept(const std::string& name) {
    auto& data = platform::host().data();
    auto st = kept_name(name) ? data.stamp(name) : std::nullopt;
    if (!st || !st->regular)
        throw ToolError(platform::escape_text(name) + " is no save kept in " + data.path() +
                        " (fangzhi save list shows them)");
    // What a link points to may lie anywhere and change at any time: not a save kept here.
    if (st->link)
        throw ToolError(data.file(name) +
                        " is a link, not a save kept in the folder; nothing was changed");
    std::optional<platform::FolderLock> lock;
    hold_folder(lock);
    CheckedRecord c;
    try {
        c = read_kept(name);
    } catch (const ToolError& e) {
        throw ToolError(data.file(name) + " is refused, nothing was changed: " + e.what());
    }
    note_missing(data.file(name), c);
    std::string replaced;
    if (auto now = data.stamp(Store::kSaveName)) {
        if (!now->regular)
            throw ToolError(data.file(Store::kSaveName) + " is no file; nothing was changed");
        try {
            replaced = keep_aside(Store::kSaveName, "replaced");
        } catch (const std::exception& e) {
            throw ToolError("the save in place cannot be kept aside, nothing was changed: " +
                            std::string(e.what()));
        }
    }
    data.write(Store::kSaveName, Store::encode(c.record));
    std::cout << "restored " << data.file(name) << " as " << data.file(Store::kSaveName);
    if (!replaced.empty()) std::cout << "; the save it replaced is kept as " << data.file(replaced);
    std::cout << "\n";
    return 0;
}

int run(const std::string& action, const std::string& file) {
    if (action == "show") {
        std::cout << to_text(read_stored().record) << "\n";
        return 0;
    }
    if (action == "export") {
        std::string text = to_text(read_stored().record);
        if (file == "-") {
            std::cout << text << std::flush;
            if (!std::cout) throw ToolError("cannot write to standard output");
            return 0;
        }
        bool through = write_file(file, text);
        // Through a device or a pipe, standard output may be where the record went.
        (through ? std::cerr : std::cout)
            << (through ? "fangzhi: exported " : "exported ")
            << platform::host().data().file(Store::kSaveName) << " to " << file << "\n";
        return 0;
    }
    if (action == "import") return import_record(file);
    if (action == "list") return list_kept();
    if (action == "restore") return restore_kept(file);
    throw ToolError("unknown save action " + action);
}
}  // namespace

int save_tool(const std::string& action, const std::string& file, const Settings& s) {
    platform::Host host;
    platform::set_host(&host);
    zhuye::reset_all();
    host.set_data_folder(data_folder(s));
    try {
        JsonSaveLoadModule::configure(s.save_key, s.save_iv);
        globe::cunjia_jiami = s.encrypt ? "1" : "0";
        return run(action, file);
    } catch (const BusyError& e) {
        std::cerr << "fangzhi: " << e.what() << "\n";
        return kFolderBusy;
    } catch (const std::exception& e) {
        std::cerr << "fangzhi: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace fz::app
