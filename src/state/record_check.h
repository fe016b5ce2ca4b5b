// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a record read from outside (the save file, an imported file) is one the game can
// run on: the record's own invariants and every id and level against the catalogues.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "state/dang.h"

namespace fz {

// Throws record_error naming the first fault; ids and levels are checked against the fixed
// tables whenever it runs. Lists shorter than the tables are fine: start-up extends them.
void check_record(const dang& d);

// A record read from outside and found sound; `missing` lists the keys it lacked, which
// reading filled with their defaults, and `repaired` the values reading had to set right
// (each a sentence saying what it was and what it is now).
struct CheckedRecord {
    dang record;
    std::vector<std::string> missing;
    std::vector<std::string> repaired;
};

// Plain JSON text to a checked record: throws record_error when the text passes the bounds
// of save_bounds.h, is not UTF-8, not JSON, not a record, or a record that fails
// check_record once the values it can set right are (a map index outside the table, a
// clock below 0, counts below 0, bad values and entries of lixian), each named in
// `repaired`. A save checking the text it is about to write needs no list of missing keys
// (its own record lacks none), which costs a second walk of the whole record.
enum class MissingKeys { listed, skipped };
CheckedRecord read_checked(const std::string& text, MissingKeys missing = MissingKeys::listed);

// Keys of the full record that the stored document lacks, as dotted paths ("juse.jy",
// "zhuangbei_sz[0].name"); reading filled them with their defaults.
std::vector<std::string> missing_keys(const ojson& doc, const dang& read);

}  // namespace fz
