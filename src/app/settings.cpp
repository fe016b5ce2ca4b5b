// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Build-time defaults of the settings record.
#include "app/settings.h"

#include <charconv>

namespace fz::app {

// Fields not set here keep the initialisers of the struct, such as a 540 by 960 screen.
Settings Settings::defaults() {
    Settings s;
    s.save_key = FZ_DEFAULT_SAVE_KEY;
    s.save_iv = FZ_DEFAULT_SAVE_IV;
    // Only the exact text "1" switches this on; "true" or "yes" would give false, whatever the
    // field's initialiser says.
    s.encrypt = std::string(FZ_DEFAULT_SAVE_ENCRYPT) == "1";
    s.time_url = FZ_DEFAULT_TIME_URL;
    s.age_client_id = FZ_DEFAULT_AGE_CLIENT_ID;
    s.login_client_id = FZ_DEFAULT_LOGIN_CLIENT_ID;
    s.age_check = std::string(FZ_DEFAULT_AGE_CHECK) == "1";
    s.offline_hours = FZ_DEFAULT_OFFLINE_HOURS;
    return s;
}

std::optional<LoginAnswer> parse_login_answer(const std::string& text) {
    if (text == "ok") return LoginAnswer{};
    if (text == "fail") return LoginAnswer{false, std::nullopt, {}};
    if (!text.starts_with("fail:")) return std::nullopt;
    std::string_view rest = std::string_view(text).substr(5);
    size_t colon = rest.find(':');
    // Both colons are required and the code may not be empty: "fail:42" and "fail::x" give none.
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    int code = 0;
    auto r = std::from_chars(rest.data(), rest.data() + colon, code);
    // from_chars stops at the first non-digit, so the end check refuses "4x"; ec catches a code
    // too big for int.
    if (r.ec != std::errc{} || r.ptr != rest.data() + colon) return std::nullopt;
    // Later colons belong to the message: "fail:42:a:b" gives code 42 and "a:b".
    return LoginAnswer{false, code, std::string(rest.substr(colon + 1))};
}

bool parse_screen_size(const std::string& text, int& w, int& h) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    auto whole = [](std::string_view part, int& out) {
        if (part.empty() || part.size() > 5) return false;
        auto r = std::from_chars(part.data(), part.data() + part.size(), out);
        return r.ec == std::errc{} && r.ptr == part.data() + part.size() && out >= kMinScreenSide &&
               out <= kMaxScreenSide;
    };
    std::string_view all = text;
    int pw = 0, ph = 0;
    // Splitting at the first x leaves "960x2" as the height of "540x960x2", which is refused.
    if (!whole(all.substr(0, x), pw) || !whole(all.substr(x + 1), ph)) return false;
    w = pw;
    h = ph;
    return true;
}

}  // namespace fz::app
