// fangzhi save show | export FILE | import FILE: the stored record for a player or a tool,
// read and checked exactly as start-up reads it.
#include "app/save_tool.h"

#include <filesystem>
#include <iostream>

#include "gear/wupin.h"
#include "gear/zhuangbei.h"
#include "platform/host.h"
#include "platform/log.h"
#include "screen/zhuye.h"
#include "state/globe.h"
#include "state/record_check.h"
#include "state/save_store.h"
#include "world/ditu.h"

namespace fz::app {

namespace {
using Store = JsonSaveLoadModule;

struct tool_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void note_missing(const std::string& what, const checked_record& c) {
    if (c.missing.empty()) return;
    std::string keys;
    for (auto& k : c.missing) keys += (keys.empty() ? "" : ", ") + k;
    std::cerr << "fangzhi: " << what << " lacks " << keys << "; filled with defaults\n";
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

checked_record read_stored() {
    auto& data = platform::host().data();
    const std::string path = data.file(Store::kSaveName);
    if (!data.exists(Store::kSaveName)) throw tool_error("no save at " + path);
    std::string content;
    try {
        content = data.read(Store::kSaveName);
        checked_record c = Store::decode_checked(content);
        note_missing(path, c);
        return c;
    } catch (const std::exception& e) {
        throw tool_error("the save " + path + " cannot be read: " + e.what() +
                         switch_hint(content));
    }
}

std::string read_file(const std::string& file) {
    auto p = std::filesystem::absolute(file);
    try {
        return platform::DataFolder(p.parent_path().string()).read(p.filename().string());
    } catch (const std::exception& e) {
        throw tool_error(e.what());
    }
}

void write_file(const std::string& file, const std::string& text) {
    auto p = std::filesystem::absolute(file);
    if (p.filename().empty()) throw tool_error("no file name in " + file);
    try {
        platform::DataFolder(p.parent_path().string()).write(p.filename().string(), text);
    } catch (const std::exception& e) {
        throw tool_error(e.what());
    }
}

int import_record(const std::string& file) {
    checked_record c;
    try {
        c = read_checked(read_file(file));
    } catch (const record_error& e) {
        throw tool_error(file + " is refused, nothing was changed: " + e.what());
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

int run(const std::string& action, const std::string& file) {
    // The same catalogues start-up builds, so ids and levels are checked against them.
    wupin::chushihua_wupin();
    ditu::chushihua_ditu();
    zhuangbei::chushihua_zhuangbei();
    if (action == "show") {
        std::cout << to_text(read_stored().record) << "\n";
        return 0;
    }
    if (action == "export") {
        write_file(file, to_text(read_stored().record));
        std::cout << "exported " << platform::host().data().file(Store::kSaveName) << " to " << file
                  << "\n";
        return 0;
    }
    if (action == "import") return import_record(file);
    throw tool_error("unknown save action " + action);
}
}  // namespace

int save_tool(const std::string& action, const std::string& file, const Settings& s) {
    platform::Host host;
    platform::set_host(&host);
    zhuye::reset_all();
    host.set_data_folder(s.data_dir.empty() ? platform::default_data_folder() : s.data_dir);
    try {
        JsonSaveLoadModule::configure(s.save_key, s.save_iv);
        globe::cunjia_jiami = s.encrypt ? "1" : "0";
        return run(action, file);
    } catch (const std::exception& e) {
        std::cerr << "fangzhi: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace fz::app
