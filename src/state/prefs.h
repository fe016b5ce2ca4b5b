// The player's choices kept across starts: a small JSON file in the data folder, apart from
// the save record. Unknown keys are kept as they are, so an older game never drops a newer
// game's choices; a missing or damaged file gives the defaults.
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
    // How many of a fight's numbers show: "all", "brief" or "none" (none given: all).
    std::string floating = "all";
    nlohmann::ordered_json extra =
        nlohmann::ordered_json::object();  // keys this game does not know

    static constexpr const char* file_name = "fangzhi.prefs.json";
    // Reads `file_name` in `data_dir`; never throws (a damaged file is logged and ignored).
    static Prefs load(const std::string& data_dir);
    // Writes it atomically; throws std::runtime_error when it cannot be written.
    void store(const std::string& data_dir) const;

    std::string to_text() const;
    static Prefs from_text(const std::string& text);  // throws on bad JSON or wrong types
};

}  // namespace fz
