// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Network time: one GET of the time page per start; its Date header becomes the record's
// latest time, and on the first success its registration time.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace fz::outside {

// `arrived` is told the time read, after the record has taken it; `failed` is told that no
// time came (no answer, no Date header or one not understood), before the failure is
// reported.
void fetch_network_time(const std::string& url, std::function<void(int64_t)> arrived,
                        std::function<void()> failed = {});

}  // namespace fz::outside
