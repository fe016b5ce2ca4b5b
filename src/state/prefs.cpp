// Reading and writing the player's choices.
#include "state/prefs.h"

#include <stdexcept>

#include "platform/log.h"
#include "platform/storage.h"

namespace fz {

namespace {
// Larger than any file this game writes; a bigger one is not ours to parse.
constexpr size_t kMaxPrefsBytes = 64 * 1024;

std::optional<bool> read_bool(const nlohmann::ordered_json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return std::nullopt;
    if (!it->is_boolean())
        throw std::runtime_error(std::string("\"") + key + "\" is not true or false");
    return it->get<bool>();
}
}  // namespace

Prefs Prefs::from_text(const std::string& text) {
    if (text.size() > kMaxPrefsBytes) throw std::runtime_error("file too large");
    auto j = nlohmann::ordered_json::parse(text, nullptr, true, false);
    if (!j.is_object()) throw std::runtime_error("not a JSON object");
    Prefs p;
    if (auto v = read_bool(j, "sound")) p.sound = *v;
    if (auto v = read_bool(j, "fullscreen")) p.fullscreen = *v;
    p.offline_progress = read_bool(j, "offline_progress");
    if (auto it = j.find("floating"); it != j.end() && !it->is_null()) {
        if (!it->is_string() || (*it != "all" && *it != "brief" && *it != "none"))
            throw std::runtime_error("\"floating\" is not \"all\", \"brief\" or \"none\"");
        p.floating = it->get<std::string>();
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "sound" && it.key() != "fullscreen" && it.key() != "offline_progress" &&
            it.key() != "floating")
            p.extra[it.key()] = it.value();
    return p;
}

std::string Prefs::to_text() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["sound"] = sound;
    j["fullscreen"] = fullscreen;
    if (offline_progress) j["offline_progress"] = *offline_progress;
    // Written only once chosen, so a file of an older game reads back as it was.
    if (floating != "all") j["floating"] = floating;
    for (auto it = extra.begin(); it != extra.end(); ++it) j[it.key()] = it.value();
    return j.dump(2) + "\n";
}

Prefs Prefs::load(const std::string& data_dir) {
    platform::DataFolder folder(data_dir);
    try {
        if (!folder.exists(file_name)) return {};
        return from_text(folder.read(file_name));
    } catch (const std::exception& e) {
        platform::log_warning("{} ignored: {}", folder.file(file_name), e.what());
        return {};
    }
}

void Prefs::store(const std::string& data_dir) const {
    platform::DataFolder(data_dir).write(file_name, to_text());
}

}  // namespace fz
