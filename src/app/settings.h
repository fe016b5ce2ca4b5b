// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The settings record: build-time defaults, overridden by the command line.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "outside/local_services.h"
#include "platform/http.h"

namespace fz::app {

using outside::LoginAnswer;
// "ok", "fail" or "fail:CODE:MESSAGE"; none when the text is none of these.
std::optional<LoginAnswer> parse_login_answer(const std::string& text);

// A screen size "WxH", each side a whole number of pixels within the bounds below; false
// (and nothing written) when the text is not one.
inline constexpr int kMinScreenSide = 64;
inline constexpr int kMaxScreenSide = 4096;
inline constexpr const char* kScreenSizeRule =
    "must be WIDTHxHEIGHT in pixels, each from 64 to 4096 (e.g. 540x960)";
bool parse_screen_size(const std::string& text, int& w, int& h);
// The window is never smaller than this (the picture's 9:16 at half the design's width
// and a quarter of its height would leave the text unreadable).
inline constexpr int kMinWindowW = 270;
inline constexpr int kMinWindowH = 480;

struct Settings {
    // Save store.
    std::string save_key;
    std::string save_iv;
    bool encrypt = true;
    std::string data_dir;  // empty: the platform's per-user folder
    // Outside services.
    std::string time_url;
    // Not on the command line: tests shorten it to give up on a silent server sooner.
    platform::HttpTimeouts http_timeouts;
    // Not on the command line: the machine's clock, seconds since 1970 (UTC), when a test
    // sets its own; none: the system's.
    std::function<int64_t()> machine_clock;
    std::string age_client_id;
    std::string login_client_id;
    bool age_check = true;
    bool login = false;  // run the login flow at start-up
    int age_code = 500;
    int age_limit = 18;
    LoginAnswer login_token;
    LoginAnswer login_interactive;
    LoginAnswer login_profile;
    LoginAnswer login_fetch;
    // Run.
    bool headless = false;
    std::string command = "fangzhi";  // as the player started it: named in the hints it prints
    std::optional<uint64_t> seed;
    std::string script;
    std::string screenshot;
    std::string font;
    bool mute = false;
    // The window's frames a second when --fps is given; otherwise the settings panel's
    // choice, a frame every second tick unless the player chose every tick.
    std::optional<int> fps;
    // The screen's size in pixels: the window's (when given), the screenshot's and what
    // `boxes` measures.
    int screen_w = 540;
    int screen_h = 960;
    bool screen_size_given = false;
    // Time away: played at start-up (none: on in the window, off headless), at most this
    // many hours.
    std::optional<bool> offline_progress;
    int offline_hours = 8;
    // The command line named the hours: they outrank the settings panel's kept cap.
    bool offline_hours_given = false;

    static Settings defaults();
};

}  // namespace fz::app
