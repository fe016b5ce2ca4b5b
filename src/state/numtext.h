// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers held as text: their written forms and the parsers. Nothing else in the game
// formats or parses a game number by hand.
#pragma once

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

namespace fz {

struct FightNumber;  // state/fight_number.h

struct ParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string f0(float v);       // no decimals: 35
std::string f1(float v);       // exactly one decimal: 30.0
std::string gen(float v);      // general shortest form: 50, 0.5, 19.9, 3.4567892E+09
std::string gen(double v);     // same rule for 64-bit values
std::string itext(int64_t v);  // integer text
// "12,345": a figure with its thousands marked.
std::string grouped(int64_t v);

// A float turned whole, toward zero, as a cast would, but held at the ends of the 64-bit
// range (a record's "3.4e38" is more than any count, not a wrapped one); NaN is 0. Every
// float that becomes an integer goes through it: the plain cast of one out of range is
// undefined.
int64_t saturating_i64(double v);

// The words a fight's number shows: "-60.0", "-240.0暴击", "+35吸血", "金币:+3", ...
std::string number_text(const FightNumber& n);
// Its value as those words write it (60.04 as "-60.0" is 60), so that what is decided on it
// agrees with what the player reads.
float shown_value(const FightNumber& n);

// Strict parsers: optional surrounding blanks, optional sign, nothing else; throw
// ParseError naming the text. is_int and is_num tell whether the parse would succeed.
float to_f(std::string_view s);
int32_t to_i(std::string_view s);
int64_t to_i64(std::string_view s);
bool is_int(std::string_view s);
bool is_num(std::string_view s);

// The same text, compared a word or two at a time: a record's numbers are short, and some are
// compared on every tick to see whether they must be parsed again.
inline bool same_text(std::string_view a, std::string_view b) {
    const size_t n = a.size();
    if (n != b.size()) return false;
    const char *p = a.data(), *q = b.data();
    auto same = [p, q](size_t at, auto word) {
        auto other = word;
        std::memcpy(&word, p + at, sizeof word);
        std::memcpy(&other, q + at, sizeof other);
        return word == other;
    };
    // Two words that overlap cover the whole text.
    if (n >= 8 && n <= 16) return same(0, uint64_t{}) && same(n - 8, uint64_t{});
    if (n >= 4 && n < 8) return same(0, uint32_t{}) && same(n - 4, uint32_t{});
    return a == b;
}

}  // namespace fz
