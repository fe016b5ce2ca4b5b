// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A save is written only as the next start would read it: the text about to replace the
// save passes the reader's own bounds and checks first, and what the record may lose
// without losing progress is trimmed when it does not.
#pragma once

#include <stdexcept>
#include <string>

#include "state/dang.h"

namespace fz {

// The save was not written: the file would be refused at the next start (the reason says
// by which bound or check). The old save stays as it was.
struct UnreadableSave : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws UnreadableSave when `text` (the record's JSON) written as `content` (the file's
// bytes) would not read back as a sound save.
void check_reads_back(const std::string& text, const std::string& content);

// Drops from the achievements' lists what no start needs: earned entries of ids the
// catalogue does not know, or already listed, and maps outside the map table, or already
// listed. Gives a sentence per list that lost entries; empty when nothing changed.
std::vector<std::string> trim_lists(dang& d);

// Saves the live record; when it would not read back, trims it (logging what went) and
// tries once more. Throws UnreadableSave when even that would not read back.
void save_fitted(dang& live);

struct SaveFit {
    // The player was told this run that the save cannot be written.
    static inline bool told = false;
};

}  // namespace fz
