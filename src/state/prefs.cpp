// Reading and writing the player's choices.
#include "state/prefs.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/log.h"
#include "platform/storage.h"
#include "state/save_bounds.h"

namespace fz {

namespace {

// An absent key and a null both give none, which leaves the caller's default in place. Any other
// type throws, and load then drops the whole file, not just this key.
std::optional<bool> read_bool(const nlohmann::ordered_json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return std::nullopt;
    if (!it->is_boolean())
        throw std::runtime_error(std::string("\"") + key + "\" is not true or false");
    return it->get<bool>();
}

// A whole number; one outside [low, high] is taken as the nearest end.
std::optional<int> read_int(const nlohmann::ordered_json& j, const char* key, int low, int high) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return std::nullopt;
    if (!it->is_number_integer())
        throw std::runtime_error(std::string("\"") + key + "\" is not a whole number");
    // The parser stores non-negative integers as unsigned. They are compared at full width before
    // narrowing, so a huge value becomes `high` instead of wrapping; this needs `high` to be at
    // least 0. For offline_hours (1 to 168), 500 gives 168 and 0 gives 1.
    if (it->is_number_unsigned())
        return it->get<uint64_t>() > static_cast<uint64_t>(high)
                   ? high
                   : std::max(low, static_cast<int>(it->get<uint64_t>()));
    // Negative numbers from the parser arrive here: -5 for volume (0 to 100) gives 0.
    return static_cast<int>(std::clamp<int64_t>(it->get<int64_t>(), low, high));
}
}  // namespace

Prefs Prefs::from_text(const std::string& text) {
    // This cap is tighter than the one check_bounds applies to a save, so it has to be tested
    // separately.
    if (text.size() > kMaxPrefsBytes) throw std::runtime_error("file too large");
    // Its nesting is bounded before the parser (which recurses) sees it.
    check_bounds(text);
    // The last two arguments make bad JSON throw and keep comments in the file a syntax error.
    auto j = nlohmann::ordered_json::parse(text, nullptr, true, false);
    if (!j.is_object()) throw std::runtime_error("not a JSON object");
    Prefs p;
    if (auto v = read_bool(j, "sound")) p.sound = *v;
    if (auto v = read_bool(j, "fullscreen")) p.fullscreen = *v;
    p.offline_progress = read_bool(j, "offline_progress");
    p.volume = read_int(j, "volume", 0, 100);
    p.large_text = read_bool(j, "large_text");
    p.offline_hours = read_int(j, "offline_hours", 1, 168);
    // Unlike the clamped numbers above, an unknown word here rejects the whole file.
    if (auto it = j.find("floating"); it != j.end() && !it->is_null()) {
        if (!it->is_string() || (*it != "all" && *it != "brief" && *it != "none"))
            throw std::runtime_error("\"floating\" is not \"all\", \"brief\" or \"none\"");
        p.floating = it->get<std::string>();
    }
    p.auto_retreat = read_bool(j, "auto_retreat");
    p.music = read_bool(j, "music");
    if (auto it = j.find("music_volume"); it != j.end() && !it->is_null()) {
        // Out of range throws here, whereas "volume" is clamped: 120 is an error for this key but
        // reads as 100 for that one. An unsigned value too large for int64_t turns negative in the
        // conversion and fails the first comparison.
        if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 100)
            throw std::runtime_error("\"music_volume\" is not a whole number from 0 to 100");
        p.music_volume = it->get<int>();
    }
    if (auto it = j.find("frame_rate"); it != j.end() && !it->is_null()) {
        // The type is tested first because 25.0 compares equal to 25 but is not stored as an
        // integer.
        if (!it->is_number_integer() || (*it != 25 && *it != 50))
            throw std::runtime_error("\"frame_rate\" is not 25 or 50");
        p.frame_rate = it->get<int>();
    }
    return p;
}

// The two plain switches are written each time, the optional ones only when set, so none survives
// a round trip as none. The ordered JSON type keeps the keys in the order they are assigned here.
std::string Prefs::to_text() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["sound"] = sound;
    j["fullscreen"] = fullscreen;
    if (offline_progress) j["offline_progress"] = *offline_progress;
    if (volume) j["volume"] = *volume;
    if (large_text) j["large_text"] = *large_text;
    if (offline_hours) j["offline_hours"] = *offline_hours;
    // Written only once chosen, so a file of an older game reads back as it was.
    if (floating != "all") j["floating"] = floating;
    if (auto_retreat) j["auto_retreat"] = *auto_retreat;
    if (music) j["music"] = *music;
    if (music_volume) j["music_volume"] = *music_volume;
    if (frame_rate) j["frame_rate"] = *frame_rate;
    return j.dump(2) + "\n";
}

// A missing file gives the defaults silently. A failure while reading or parsing gives them with a
// warning, and nothing already parsed is kept.
Prefs Prefs::load(const std::string& data_dir) {
    platform::DataFolder folder(data_dir);
    try {
        if (!folder.exists(file_name)) return {};
        return from_text(folder.read(file_name, kMaxPrefsBytes));
    } catch (const std::exception& e) {
        // The file is read at start-up and again at each change of a choice: one warning
        // for each version of it is enough.
        static std::optional<std::pair<std::string, platform::FileStamp>> warned;
        // Path and stamp together identify the version warned about, so another data folder or a
        // changed file warns again. A file without a stamp gets an empty one, so it too warns once
        // rather than on each call.
        auto now = std::make_pair(folder.file(file_name),
                                  folder.stamp(file_name).value_or(platform::FileStamp{}));
        if (warned != now)
            platform::log_warning("{} ignored: {}", folder.file(file_name), e.what());
        warned = now;
        return {};
    }
}

void Prefs::store(const std::string& data_dir) const {
    platform::DataFolder(data_dir).write(file_name, to_text());
}

}  // namespace fz
