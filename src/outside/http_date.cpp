// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the Date header's exact form; pure, so it can be fuzzed on its own.
#include "outside/http_date.h"

#include <array>
#include <cctype>

namespace fz {

namespace {
// Parses an HTTP date strictly from left to right, then checks that the parts make a real moment.
// A Reader holds the text and a cursor that its literal, digits and name steps move forward only
// on a match, so parse_http_date must call them in field order and stop at the first failure. The
// parts then pass range checks before days_from_civil turns them into a day count, which gives
// both the weekday check and the seconds.
constexpr std::array<std::string_view, 7> kDays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

struct Reader {
    std::string_view s;
    size_t i = 0;

    bool literal(char c) {
        if (i >= s.size() || s[i] != c) return false;
        ++i;
        return true;
    }
    // Exactly n digits.
    std::optional<int> digits(int n) {
        // The cursor never passes the end of the text, so this unsigned subtraction cannot wrap.
        if (s.size() - i < static_cast<size_t>(n)) return std::nullopt;
        int v = 0;
        for (int k = 0; k < n; ++k) {
            char c = s[i + static_cast<size_t>(k)];
            if (c < '0' || c > '9') return std::nullopt;
            v = v * 10 + (c - '0');
        }
        i += static_cast<size_t>(n);
        return v;
    }
    // Returns the index of the match, so table order matters: Sunday and January are 0, and
    // callers must test for presence, not for a nonzero value.
    template <size_t N>
    std::optional<int> name(const std::array<std::string_view, N>& names) {
        if (s.size() - i < 3) return std::nullopt;
        for (size_t k = 0; k < N; ++k) {
            bool same = true;
            for (size_t c = 0; c < 3; ++c)
                if (std::tolower(static_cast<unsigned char>(s[i + c])) !=
                    std::tolower(static_cast<unsigned char>(names[k][c])))
                    same = false;
            if (same) {
                i += 3;
                return static_cast<int>(k);
            }
        }
        return std::nullopt;
    }
};

bool leap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int days_in_month(int y, int m) {
    static constexpr int kLen[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : kLen[m - 1];
}

// Days from 1970-01-01 to the civil date y-m-d (proleptic Gregorian).
int64_t days_from_civil(int64_t y, int m, int d) {
    // Years are counted from March, so a leap day falls at the end: January and February belong to
    // the year before.
    y -= m <= 2;
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    // March is month 0 here, so 1 April gives (153 + 2) / 5 = 31 days.
    int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01, era 4 and doe 135080 give 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}
}  // namespace

std::optional<int64_t> parse_http_date(std::string_view text) {
    Reader r{text};
    auto wday = r.name(kDays);
    if (!wday || !r.literal(',') || !r.literal(' ')) return std::nullopt;
    auto day = r.digits(2);
    if (!day || !r.literal(' ')) return std::nullopt;
    auto month = r.name(kMonths);
    if (!month || !r.literal(' ')) return std::nullopt;
    auto year = r.digits(4);
    if (!year || !r.literal(' ')) return std::nullopt;
    auto hh = r.digits(2);
    if (!hh || !r.literal(':')) return std::nullopt;
    auto mm = r.digits(2);
    if (!mm || !r.literal(':')) return std::nullopt;
    auto ss = r.digits(2);
    if (!ss || !r.literal(' ') || !r.literal('G') || !r.literal('M') || !r.literal('T'))
        return std::nullopt;
    if (r.i != text.size()) return std::nullopt;

    int m = *month + 1;
    if (*year < 1 || *day < 1 || *day > days_in_month(*year, m)) return std::nullopt;
    if (*hh > 23 || *mm > 59 || *ss > 59) return std::nullopt;
    int64_t days = days_from_civil(*year, m, *day);
    // 1970-01-01 was a Thursday.
    int64_t weekday = ((days % 7) + 7 + 4) % 7;
    if (weekday != *wday) return std::nullopt;
    return days * 86400 + *hh * 3600 + *mm * 60 + *ss;
}

}  // namespace fz
