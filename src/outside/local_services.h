// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Stand-ins for the outside age-verification and login services, which this build cannot
// reach: they answer as the settings say, on the next delivery of the current host.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "outside/outside_services.h"

namespace fz::outside {

// How the local login service answers one awaited call: done, or failed, with a code and a
// message when the service itself failed.
struct LoginAnswer {
    bool ok = true;
    std::optional<int> code;
    std::string message;
};

// The local login service's answer to each of its four calls.
struct LoginAnswers {
    LoginAnswer token, interactive, profile, fetch;
};

std::shared_ptr<AgeService> make_local_age_service(int code, int limit);
std::shared_ptr<LoginService> make_local_login_service(const LoginAnswers& answers);

}  // namespace fz::outside
