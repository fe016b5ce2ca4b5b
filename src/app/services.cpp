// Setting up the outside services on a host: HTTP through libcurl, and the local stand-ins
// for the age-verification and login services.
#include "app/services.h"

#include "app/local_services.h"
#include "platform/http.h"
#include "screen/outside_services.h"

namespace fz::app {

void install_services(platform::Host& host, const Settings& s) {
    host.set_http(platform::make_curl_http(host, s.http_timeouts));
    outside_services::age = make_local_age_service(s.age_code, s.age_limit);
    outside_services::login = make_local_login_service(s);
    outside_services::age_client_id = s.age_client_id;
    outside_services::login_client_id = s.login_client_id;
}

}  // namespace fz::app
