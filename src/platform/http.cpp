// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Response header lookup and the client of a host without network.
#include "platform/http.h"

#include <algorithm>
#include <cctype>

#include "platform/host.h"

namespace fz::platform {

namespace {
// The size check must come first, because this form of std::equal reads as many characters from b
// as a holds.
bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values, which a plain char above 127 can
               // be.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

std::optional<std::string> HttpResponse::header(std::string_view name) const {
    for (auto& [k, v] : headers)
        if (same_name(k, name)) return v;
    return std::nullopt;
}

// Even this certain failure goes through the host's inbox, so done never runs inside get().
void OfflineHttp::get(const std::string&, Done done) {
    host_.begin_request();
    HttpResponse r;
    r.error = "this host has no network client";
    host_.deliver([done = std::move(done), r = std::move(r)] { done(r); });
}

}  // namespace fz::platform
