// Numbers held as text: their written forms and the parsers. Nothing else in the game
// formats or parses a game number by hand.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace fz {

struct ParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string f0(float v);       // no decimals: 35
std::string f1(float v);       // exactly one decimal: 30.0
std::string gen(float v);      // general shortest form: 50, 0.5, 19.9, 3.4567892E+09
std::string gen(double v);     // same rule for 64-bit values
std::string itext(int64_t v);  // integer text

// Strict parsers: optional surrounding blanks, optional sign, nothing else; throw
// ParseError naming the text. is_int and is_num tell whether the parse would succeed.
float to_f(std::string_view s);
int32_t to_i(std::string_view s);
int64_t to_i64(std::string_view s);
bool is_int(std::string_view s);
bool is_num(std::string_view s);

}  // namespace fz
