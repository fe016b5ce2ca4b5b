// The player's choices kept across starts: a small JSON file in the data folder, apart from
// the save record. It is read as the save is, bounded in size and nesting before anything
// parses it; a missing, damaged or oversized file gives the defaults and stays as it is.
// Only the keys this game knows are written back, so writing never grows the file.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace fz {

struct Prefs {
    bool sound = true;
    bool fullscreen = false;
    // None: the mode's own default (on in the window, off headless).
    std::optional<bool> offline_progress;
    // The settings panel's; none: the default (written only once the player chose).
    std::optional<int> volume;         // loudness of the effects, 0 to 100 %
    std::optional<bool> large_text;    // text size 大
    std::optional<int> offline_hours;  // the most hours of time away played, 1 to 168
    // How many of a fight's numbers show: "all", "brief" or "none" (none given: all).
    std::string floating = "all";
    // 自动撤退: back to the last map won after three defeats in a row. Off unless turned on;
    // written only once the player has switched it.
    std::optional<bool> auto_retreat;
    // None: never chosen (the music plays, at its default loudness).
    std::optional<bool> music;
    std::optional<int> music_volume;  // 0 to 100
    // The window's frames a second, 25 or 50; none: never chosen (25).
    std::optional<int> frame_rate;

    static constexpr const char* file_name = "fangzhi.prefs.json";
    // Far larger than any file this game writes; a bigger one is not ours to parse.
    static constexpr size_t kMaxPrefsBytes = 64 * 1024;
    // Reads `file_name` in `data_dir`; never throws (a damaged file is logged and ignored).
    static Prefs load(const std::string& data_dir);
    // Writes it atomically; throws std::runtime_error when it cannot be written.
    void store(const std::string& data_dir) const;

    std::string to_text() const;
    static Prefs from_text(const std::string& text);  // throws on bad JSON or wrong types
};

}  // namespace fz
