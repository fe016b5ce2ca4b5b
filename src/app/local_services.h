// Stand-ins for the outside age-verification and login services, which this build cannot
// reach: they answer as the settings say, on the next delivery of the current host.
#pragma once

#include <memory>

#include "app/settings.h"
#include "screen/outside_services.h"

namespace fz::app {

std::shared_ptr<AgeService> make_local_age_service(int code, int limit);
std::shared_ptr<LoginService> make_local_login_service(const Settings& s);

}  // namespace fz::app
