// The settings record: build-time defaults, overridden by the command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "outside/local_services.h"
#include "platform/http.h"

namespace fz::app {

using outside::LoginAnswer;
// "ok", "fail" or "fail:CODE:MESSAGE"; none when the text is none of these.
std::optional<LoginAnswer> parse_login_answer(const std::string& text);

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
    int fps = 25;  // every second tick: motion stays even, the window half as busy
    // Time away: played at start-up (none: on in the window, off headless), at most this
    // many hours.
    std::optional<bool> offline_progress;
    int offline_hours = 8;
    // The command line named the hours: they outrank the settings panel's kept cap.
    bool offline_hours_given = false;

    static Settings defaults();
};

}  // namespace fz::app
