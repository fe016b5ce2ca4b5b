// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The choices file's field list, the one place that names its keys, their order, their
// bounds and defaults, and when each is written. Reading the file, writing it and the
// keeper's rule for a choice set to its default (prefs.cpp) are each a visitor walked over
// this list, so a new choice is one line here.
//
// One rule for a value the game cannot take as it stands: a whole number outside its bounds
// is taken at the nearest bound; a value of the wrong type, or a pick that names none of its
// values, is dropped alone with a warning (the other choices are taken) and the file is kept
// as it is. A visitor is called with one of the descriptions below.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "state/prefs.h"

namespace fz::prefs_fields {

enum class Written {
    always,          // at every write
    once_chosen,     // once it holds a value, and from then on
    off_default,     // once it was set to other than its default, and from then on
    unless_default,  // while it differs from its default
};

// True or false. `fallback` is what a file without it means; none where the start decides
// (time away plays in the window and not headless).
template <class M>  // bool or std::optional<bool>
struct Flag {
    const char* key;
    M Prefs::*member;
    Written written;
    std::optional<bool> fallback;
};
// Spelled out for compilers that deduce no aggregate's template arguments (clang 14).
template <class M>
Flag(const char*, M Prefs::*, Written, std::optional<bool>) -> Flag<M>;

// A whole number from `low` to `high`; `fallback` none where the start decides (the cap of
// time away is the command line's).
struct Number {
    const char* key;
    std::optional<int> Prefs::*member;
    Written written;
    std::optional<int> fallback;
    int low, high;
};

// One of a few numbers: another lies between two settings, not beyond one, so it is dropped.
struct Pick {
    const char* key;
    std::optional<int> Prefs::*member;
    Written written;
    int fallback;
    std::span<const int> values;
};

// One of a few words.
struct Word {
    const char* key;
    std::string Prefs::*member;
    Written written;
    std::string_view fallback;
    std::span<const std::string_view> values;
};

inline constexpr int kFrameRates[] = {25, 50};
inline constexpr std::string_view kFloatingWords[] = {"all", "brief", "none"};

// In the file's order. Files written before a key existed read back as they were, which is
// why most are written only once chosen.
template <class V>
void visit(V& v) {
    v(Flag{"sound", &Prefs::sound, Written::always, true});
    v(Flag{"fullscreen", &Prefs::fullscreen, Written::always, false});
    v(Flag{"offline_progress", &Prefs::offline_progress, Written::once_chosen, std::nullopt});
    v(Number{"volume", &Prefs::volume, Written::off_default, 100, 0, 100});
    v(Flag{"large_text", &Prefs::large_text, Written::off_default, false});
    v(Number{"offline_hours", &Prefs::offline_hours, Written::once_chosen, std::nullopt, 1, 168});
    v(Word{"floating", &Prefs::floating, Written::unless_default, "all", kFloatingWords});
    v(Flag{"auto_retreat", &Prefs::auto_retreat, Written::once_chosen, false});
    v(Flag{"music", &Prefs::music, Written::off_default, true});
    v(Number{"music_volume", &Prefs::music_volume, Written::once_chosen, 40, 0, 100});
    v(Pick{"frame_rate", &Prefs::frame_rate, Written::off_default, 25, kFrameRates});
    v(Flag{"time_page", &Prefs::time_page, Written::once_chosen, true});
}

}  // namespace fz::prefs_fields
