// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The network time's date form: "ddd, dd MMM yyyy HH:mm:ss 'GMT'" (RFC 1123) with English
// names, read as UTC.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace fz {

// Seconds since 1970-01-01 00:00:00 UTC, or none when the text is not exactly of that form
// (two-digit day, four-digit year, a real date and time, the day name that date falls on,
// the literal GMT, nothing before or after). Names match without regard to case.
std::optional<int64_t> parse_http_date(std::string_view text);

}  // namespace fz
