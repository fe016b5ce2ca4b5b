// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The player's choices kept across starts: a small JSON file in the data folder, apart from
// the save record. It is read as the save is, bounded in size and nesting before anything
// parses it; a missing, damaged or oversized file gives the defaults. Its keys, bounds and
// when each is written are the field list's (state/prefs_fields.h). Only the keys this game
// knows are written back, so writing never grows the file.
//
// A file the game could not take whole (damaged, oversized, a value of the wrong type) is
// kept as it is: the player's changes hold in memory for the rest of the game and the file
// is never written over, so whatever it held is still there to mend, or for the game that
// wrote it to read. A second file beside it was the other way: it would leave two files of
// choices to tell apart at each start, and the player's own one would still be the one read.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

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
    // Whether start-up asks the time page for the time; none: never chosen (it does). Off,
    // time away goes by the machine's clock and no request is sent.
    std::optional<bool> time_page;

    static constexpr const char* file_name = "fangzhi.prefs.json";
    // Far larger than any file this game writes; a bigger one is not ours to parse.
    static constexpr size_t kMaxPrefsBytes = 64 * 1024;
    // Reads `file_name` in `data_dir`; never throws (a damaged file is logged and ignored).
    static Prefs load(const std::string& data_dir);

    std::string to_text() const;
    // Throws on a text that is not a JSON object within the bounds. A value the field list's
    // rule drops is said in `dropped` (a line each), when given.
    static Prefs from_text(const std::string& text, std::vector<std::string>* dropped = nullptr);
};

// What a read of the choices file gave.
struct PrefsRead {
    Prefs prefs;
    // Ignored whole or in part: the file is kept as it is.
    bool keep_file = false;
};
PrefsRead read_prefs(const std::string& data_dir);

// The one keeper of a data folder's choices: read once, held in memory, and written through
// change() alone, so no part of the game writes what another part read before a change.
class PrefsFile {
  public:
    PrefsFile() = default;  // no folder: changes are held and nothing is written
    explicit PrefsFile(std::string data_dir);

    const Prefs& choices() const { return prefs_; }
    // Changes the held choices and writes them, unless the file is kept as it is. A choice
    // of the field list's "off its default" kind set to its default while never chosen stays
    // unwritten. `what` names the choice in the warning when the file cannot be written.
    void change(const char* what, const std::function<void(Prefs&)>& edit);
    bool keeps_file() const { return keep_file_; }

  private:
    std::string dir_;
    Prefs prefs_;
    bool keep_file_ = false;
    bool said_held_ = false;
};

// The running game's choices: start-up opens them on its data folder (reading the file
// again), and every panel that keeps a choice changes them here.
PrefsFile& game_prefs();
void open_game_prefs(const std::string& data_dir);

}  // namespace fz
