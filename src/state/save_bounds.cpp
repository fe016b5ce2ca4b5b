// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A linear scan with a fixed-size stack: nothing in it recurses or allocates per value.
#include "state/save_bounds.h"

#include <array>
#include <string>

#include "state/dang.h"

namespace fz {

namespace {
[[noreturn]] void too_much(const std::string& what) {
    throw RecordError(what);
}

bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool structural(char c) {
    return c == '{' || c == '}' || c == '[' || c == ']' || c == ',' || c == ':' || c == '"';
}
}  // namespace

void check_size(size_t bytes) {
    if (bytes > kMaxSaveBytes)
        too_much("the file holds " + std::to_string(bytes) + " bytes, more than a save may (" +
                 std::to_string(kMaxSaveBytes) + ")");
}

void check_bounds(std::string_view text) {
    check_size(text.size());
    // Commas seen at each open level: entries - 1 once the first entry is there.
    std::array<size_t, kMaxSaveDepth> commas{};
    size_t depth = 0;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        char c = text[i];
        if (c == '"') {
            // Escapes count as one byte each: the bound is on what the text holds.
            size_t len = 0;
            for (++i; i < n && text[i] != '"'; ++i, ++len) {
                if (text[i] == '\\') {
                    ++i;
                    if (i < n && text[i] == 'u') i += 4;
                }
                if (len >= kMaxSaveText)
                    too_much("a text at byte " + std::to_string(i) + " is longer than " +
                             std::to_string(kMaxSaveText) + " bytes");
            }
            ++i;
        } else if (c == '[' || c == '{') {
            if (depth == kMaxSaveDepth)
                too_much("the JSON nests deeper than " + std::to_string(kMaxSaveDepth) + " levels");
            commas[depth++] = 0;
            ++i;
        } else if (c == ']' || c == '}') {
            if (depth > 0) --depth;
            ++i;
        } else if (c == ',') {
            if (depth > 0 && ++commas[depth - 1] >= kMaxSaveEntries)
                too_much("a list or object holds more than " + std::to_string(kMaxSaveEntries) +
                         " entries");
            ++i;
        } else if (blank(c) || c == ':') {
            ++i;
        } else {
            // Numbers and words: the parser reads them in one pass and keeps nothing big.
            while (i < n && !blank(text[i]) && !structural(text[i])) ++i;
        }
    }
}

}  // namespace fz
