// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Setting up the outside services on a host: HTTP through libcurl, and the local stand-ins
// for the age-verification and login services.
#include "app/services.h"

#include "outside/local_services.h"
#include "outside/outside_services.h"
#include "platform/http.h"

namespace fz::app {

void install_services(platform::Host& host, const Settings& s) {
    host.set_http(platform::make_curl_http(host, s.http_timeouts));
    OutsideServices::age = outside::make_local_age_service(s.age_code, s.age_limit);
    OutsideServices::login = outside::make_local_login_service(
        {s.login_token, s.login_interactive, s.login_profile, s.login_fetch});
    OutsideServices::age_client_id = s.age_client_id;
    OutsideServices::login_client_id = s.login_client_id;
}

}  // namespace fz::app
