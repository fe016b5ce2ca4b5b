// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Network time: one GET per start; the page's Date header becomes the record's latest
// time, and on the first success its registration time.
#include "outside/network_time.h"

#include <stdexcept>

#include "outside/http_date.h"
#include "platform/host.h"
#include "state/globe.h"

namespace fz::outside {

namespace {
// Enough of a bad header to recognise it in the log, never a flood.
std::string shown(std::string_view v) {
    constexpr size_t kMax = 64;
    std::string s(v.substr(0, kMax));
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return v.size() > kMax ? s + "..." : s;
}

void take_date(const platform::HttpResponse& r, const std::function<void(int64_t)>& arrived,
               const std::function<void()>& failed) {
    // The outcome of the transfer does not pick the path: an error page with a good Date
    // header is as good a clock as any.
    auto date = r.header("Date");
    if (!date) {
        if (failed) failed();
        std::string why = r.completed ? "status " + std::to_string(r.status) : r.error;
        throw std::runtime_error("network time: no Date header (" + why + ")");
    }
    auto t = parse_http_date(*date);
    if (!t) {
        if (failed) failed();
        throw std::runtime_error("network time: Date header not understood: " + shown(*date));
    }
    auto& times = globe::cundang_data.times();
    times.ntime = *t;
    if (times.regtime == 0) {
        times.regtime = *t;
        times.gtime = 0;
    }
    arrived(*t);
}
}  // namespace

void fetch_network_time(const std::string& url, std::function<void(int64_t)> arrived,
                        std::function<void()> failed) {
    platform::host().http().get(
        url, [arrived = std::move(arrived), failed = std::move(failed)](
                 const platform::HttpResponse& r) { take_date(r, arrived, failed); });
}

}  // namespace fz::outside
