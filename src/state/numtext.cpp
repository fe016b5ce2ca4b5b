// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Text forms of game numbers.
#include "state/numtext.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "state/fight_number.h"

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
    const char* end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific).ptr;
    const char* p = buf;
    const bool neg = *p == '-';
    if (neg) ++p;
    // The digits without their point, and the exponent after "e", which always has a sign.
    char digits[32];
    int n = 0;
    for (; p < end && *p != 'e'; ++p)
        if (*p != '.') digits[n++] = *p;
    const bool below_one = p + 1 < end && p[1] == '-';
    int exp = 0;
    for (p += 2; p < end; ++p) exp = exp * 10 + (*p - '0');
    if (below_one) exp = -exp;
    while (n > 1 && digits[n - 1] == '0') --n;
    std::string out;
    if (neg) out += '-';
    if (n == 1 && digits[0] == '0') return out + '0';
    const int scale = exp + 1;  // digits before the point
    if (scale > std::max(n, precision) || scale < -3) {
        out += digits[0];
        if (n > 1) out.append(".").append(digits + 1, static_cast<size_t>(n - 1));
        const int a = std::abs(exp);
        out.append(exp < 0 ? "E-" : "E+").append(a < 10 ? "0" : "").append(std::to_string(a));
    } else if (scale <= 0) {
        out.append("0.")
            .append(static_cast<size_t>(-scale), '0')
            .append(digits, static_cast<size_t>(n));
    } else if (scale >= n) {
        out.append(digits, static_cast<size_t>(n)).append(static_cast<size_t>(scale - n), '0');
    } else {
        out.append(digits, static_cast<size_t>(scale))
            .append(".")
            .append(digits + scale, static_cast<size_t>(n - scale));
    }
    return out;
}

// Plain digits, the form nearly every count has: read at once, without blanks, a sign or an
// overflow to mind.
template <class T>
bool plain_digits(std::string_view s, T& v) {
    if (s.empty() || s.size() > static_cast<size_t>(std::numeric_limits<T>::digits10)) return false;
    T x = 0;
    for (char c : s) {
        const unsigned d = static_cast<unsigned>(static_cast<unsigned char>(c)) - unsigned{'0'};
        if (d > 9) return false;
        x = static_cast<T>(x * 10 + static_cast<T>(d));
    }
    v = x;
    return true;
}

template <class T>
T parse_int(std::string_view s) {
    if (T v{}; plain_digits(s, v)) return v;
    auto t = trim(s);
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    T v{};
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || r.ec != std::errc{} || r.ptr != t.data() + t.size())
        throw ParseError("not an integer: \"" + std::string(s) + "\"");
    return v;
}
}  // namespace

namespace {
// Fixed decimals, rounded as printf rounds (to the nearest, ties to even), which is what fmt's
// "{:.Nf}" gives too; to_chars does it without a format string to read. Its words for the
// values that are no numbers are not fmt's: those stay fmt's.
std::string fixed(float v, int decimals) {
    const double d = v;
    if (!std::isfinite(d)) return decimals ? fmt::format("{:.1f}", d) : fmt::format("{:.0f}", d);
    // No decimal or one: a float times ten is exact in a double, so rounding that to a whole
    // number, halves to the even one, rounds its digits; below 2^62 a 64-bit integer writes
    // the rest. The same text as to_chars for every float (all of them compared).
    if (decimals == 0 || decimals == 1) {
        const double a = std::fabs(decimals ? d * 10 : d);
        if (a < 0x1p62) {
            double whole = std::floor(a);
            const double part = a - whole;
            if (part > 0.5 || (part == 0.5 && std::fmod(whole, 2) != 0)) whole += 1;
            const auto n = static_cast<int64_t>(whole);
            // Room past the digits' end for the point and the last digit, which the
            // compiler cannot tell always fit (20 digits of a 64-bit number at the most).
            constexpr size_t kDigits = 32;
            char buf[kDigits + 2];
            char* p = buf;
            if (std::signbit(d)) *p++ = '-';
            if (decimals) {
                p = std::to_chars(p, buf + kDigits, n / 10).ptr;
                *p++ = '.';
                *p++ = static_cast<char>('0' + n % 10);
            } else {
                p = std::to_chars(p, buf + kDigits, n).ptr;
            }
            return std::string(buf, p);
        }
    }
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, decimals);
    return std::string(buf, r.ptr);
}
}  // namespace

std::string f0(float v) {
    return fixed(v, 0);
}
std::string f1(float v) {
    return fixed(v, 1);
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

std::string grouped(int64_t v) {
    // The size of the lowest value is no int64_t: its digits come from the unsigned one.
    const uint64_t size = v < 0 ? uint64_t{0} - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    std::string digits = std::to_string(size);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return v < 0 ? "-" + out : out;
}

int64_t saturating_i64(double v) {
    // 2^63 is exact as a double; every double below it and at or above -2^63 fits.
    constexpr double kEnd = 9223372036854775808.0;
    if (std::isnan(v)) return 0;
    if (v >= kEnd) return std::numeric_limits<int64_t>::max();
    if (v < -kEnd) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

std::string number_text(const FightNumber& n) {
    const auto v = static_cast<float>(n.value);
    switch (n.kind) {
        case NumberKind::damage:
            return "-" + f1(v);
        case NumberKind::critical:
            return "-" + f1(v) + "暴击";
        case NumberKind::true_damage:
            return "-" + f1(v) + "真伤";
        case NumberKind::life_steal:
            return "+" + f0(v) + "吸血";
        case NumberKind::reflection:
            return "-" + f0(v) + "反弹";
        case NumberKind::gold:
            return "金币:+" + itext(saturating_i64(n.value));
        case NumberKind::experience:
            return "经验:+" + gen(v);
        case NumberKind::weapon_kill:
        case NumberKind::item_drop:
            return n.name + "+" + itext(saturating_i64(n.value));
        case NumberKind::drops_full:
            break;
    }
    return "当前地图掉落已满!";
}

float shown_value(const FightNumber& n) {
    const auto v = static_cast<float>(n.value);
    switch (n.kind) {
        case NumberKind::damage:
        case NumberKind::critical:
        case NumberKind::true_damage:
            return to_f(f1(v));
        case NumberKind::life_steal:
        case NumberKind::reflection:
            return to_f(f0(v));
        case NumberKind::gold:
        case NumberKind::weapon_kill:
        case NumberKind::item_drop:
            return static_cast<float>(saturating_i64(n.value));
        case NumberKind::experience:
        case NumberKind::drops_full:
            break;
    }
    return v;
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
