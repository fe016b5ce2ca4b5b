// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// How large a save may be: its size, nesting, list lengths and texts are checked in one
// pass over the text, before the JSON parser builds (and later copies) anything from it.
#pragma once

#include <cstddef>
#include <string_view>

namespace fz {

// A played record is about 10 kB, nests four levels and holds no list longer than the map
// table; these leave a wide margin and still bound what a start costs.
inline constexpr size_t kMaxSaveBytes = size_t{1} << 20;
inline constexpr size_t kMaxSaveDepth = 32;
inline constexpr size_t kMaxSaveEntries = 1000;
inline constexpr size_t kMaxSaveText = 1000;

// Throws record_error when the file's content is larger than kMaxSaveBytes.
void check_size(size_t bytes);
// Throws record_error naming the first bound the JSON text passes: its size, nesting
// deeper than kMaxSaveDepth, a list or object of more than kMaxSaveEntries entries, a text
// longer than kMaxSaveText bytes. Text that is no JSON at all is left to the parser.
void check_bounds(std::string_view text);

}  // namespace fz
