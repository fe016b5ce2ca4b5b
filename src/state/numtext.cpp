// Text forms of game numbers.
#include "state/numtext.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstring>

namespace fz {

namespace {
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Shortest round-trip digits laid out the way the general form does it: plain notation
// while the exponent stays small, "E+XX" beyond.
template <class T>
std::string general(T v, int precision) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string_view sci(buf, static_cast<size_t>(r.ptr - buf));
    bool neg = sci.front() == '-';
    if (neg) sci.remove_prefix(1);
    size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e))
        if (c != '.') digits += c;
    int exp = std::stoi(std::string(sci.substr(e + 1)));
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out = neg ? "-" : "";
    if (digits == "0") return out + "0";
    int scale = exp + 1;  // digits before the point
    int n = static_cast<int>(digits.size());
    if (scale > std::max(n, precision) || scale < -3) {
        out += digits[0];
        if (n > 1) out += "." + digits.substr(1);
        out += fmt::format("E{}{:02d}", exp < 0 ? '-' : '+', std::abs(exp));
    } else if (scale <= 0) {
        out += "0." + std::string(static_cast<size_t>(-scale), '0') + digits;
    } else if (scale >= n) {
        out += digits + std::string(static_cast<size_t>(scale - n), '0');
    } else {
        out += digits.substr(0, static_cast<size_t>(scale)) + "." +
               digits.substr(static_cast<size_t>(scale));
    }
    return out;
}

template <class T>
T parse_int(std::string_view s) {
    auto t = trim(s);
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    T v{};
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || r.ec != std::errc{} || r.ptr != t.data() + t.size())
        throw ParseError("not an integer: \"" + std::string(s) + "\"");
    return v;
}
}  // namespace

std::string f0(float v) {
    return fmt::format("{:.0f}", static_cast<double>(v));
}
std::string f1(float v) {
    return fmt::format("{:.1f}", static_cast<double>(v));
}
std::string gen(float v) {
    return general(v, 7);
}
std::string gen(double v) {
    return general(v, 15);
}
std::string itext(int64_t v) {
    return std::to_string(v);
}

float to_f(std::string_view s) {
    auto t = trim(s);
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    float v{};
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || r.ec != std::errc{} || r.ptr != t.data() + t.size())
        throw ParseError("not a number: \"" + std::string(s) + "\"");
    return v;
}

int32_t to_i(std::string_view s) {
    return parse_int<int32_t>(s);
}
int64_t to_i64(std::string_view s) {
    return parse_int<int64_t>(s);
}

bool is_int(std::string_view s) {
    try {
        to_i(s);
        return true;
    } catch (const ParseError&) {
        return false;
    }
}

bool is_num(std::string_view s) {
    try {
        to_f(s);
        return true;
    } catch (const ParseError&) {
        return false;
    }
}

}  // namespace fz
