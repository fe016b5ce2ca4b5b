// Build-time defaults of the settings record.
#include "app/settings.h"

namespace fz::app {

Settings Settings::defaults() {
    Settings s;
    s.save_key = FZ_DEFAULT_SAVE_KEY;
    s.save_iv = FZ_DEFAULT_SAVE_IV;
    s.encrypt = std::string(FZ_DEFAULT_SAVE_ENCRYPT) == "1";
    s.time_url = FZ_DEFAULT_TIME_URL;
    s.age_client_id = FZ_DEFAULT_AGE_CLIENT_ID;
    s.login_client_id = FZ_DEFAULT_LOGIN_CLIENT_ID;
    s.age_check = std::string(FZ_DEFAULT_AGE_CHECK) == "1";
    return s;
}

}  // namespace fz::app
