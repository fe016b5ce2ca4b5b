// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The age check (its start and result handler) and the optional platform login flow that
// ends by starting the same check.
#include "outside/age_check.h"

#include <array>
#include <stdexcept>

#include "outside/outside_services.h"
#include "platform/host.h"
#include "platform/log.h"
#include "state/globe.h"
#include "state/numtext.h"
#include "state/save_store.h"
#include "state/slots.h"

namespace fz::outside {

namespace {
using platform::host;

// Carries out the age check and, where the login flow is used, the login that ends by handing over
// to it. start_age_check fetches the age service, registers on_age_result and starts the service;
// the answer arrives later and either enters the game or shows a cover with a message. start_login
// looks for a stored token, asks for an interactive login when there is none, then goes through
// profile_steps before it runs the caller's continuation. Both rely on the services in
// OutsideServices being set beforehand, and each service is initialised before its other calls.
struct CoverMessage {
    int code;
    const char* text;
};
// A code that is not listed here leaves both the label and the cover as they were; 500 is handled
// before this table is searched.
constexpr std::array<CoverMessage, 5> kCoverMessages{{
    {1000, "退出账号"},
    {1001, "点击切换账号按钮"},
    {1030, "未成年玩家无法进入游戏"},
    {1095, "未成年允许游戏弹窗"},
    {9002, "实名过程中点击了关闭实名窗"},
}};

void on_age_result(const std::weak_ptr<AgeService>& from, const AgeResult& r) {
    Node* outcome = globe::g_arry_text.at(+text::age_result);
    if (r.code == 500) {
        // The handler holds the service only weakly, so an answer that outlives the service ends
        // here without touching the label.
        auto service = from.lock();
        if (!service) return;
        int limit = service->age_limit();
        service->enter_game();
        outcome->set_text("玩家年龄:" + itext(limit));
        return;
    }
    for (auto& m : kCoverMessages)
        if (m.code == r.code) {
            outcome->set_text(m.text);
            globe::CanvasGroup_Transform_dis(globe::g_arry_but.at(+but::age_cover), 1);
            return;
        }
}

std::string describe(const LoginFailure& f) {
    if (!f.code) return f.message.empty() ? "failed" : f.message;
    return "code " + std::to_string(*f.code) + ": " + f.message;
}

// Runs the two profile calls one after the other, the second from the first's callback. A failure
// of either throws inside that callback, so `then` runs only after both succeed.
void profile_steps(const std::shared_ptr<LoginService>& login, const std::function<void()>& then) {
    login->current_profile([login, then](const std::optional<LoginFailure>& f) {
        if (f) throw std::runtime_error("login: current profile failed: " + describe(*f));
        login->fetch_profile([then](const std::optional<LoginFailure>& f2) {
            if (f2) throw std::runtime_error("login: profile fetch failed: " + describe(*f2));
            then();
        });
    });
}
}  // namespace

void start_age_check() {
    // Start-up calls this before it has built anything; a missing service or an identifier
    // file that cannot be written costs the check, not the start.
    platform::Host::guard("age check", [] {
        std::shared_ptr<AgeService> service = OutsideServices::age;
        if (!service) throw std::logic_error("no age-verification service");
        // The service keeps the handler it is given; a strong pointer inside that handler would
        // make the service own itself and never be freed.
        std::weak_ptr<AgeService> weak = service;
        service->init(
            {OutsideServices::age_client_id, false, false, false},
            [weak](const AgeResult& r) { on_age_result(weak, r); }, [](const std::string&) {});
        service->start(false, JsonSaveLoadModule::ret_shiming_id());
    });
}

void start_login(const std::function<void()>& then) {
    std::shared_ptr<LoginService> login = OutsideServices::login;
    // Unlike the age check, this throws straight to the caller when no service is set.
    if (!login) throw std::logic_error("no login service");
    login->init(OutsideServices::login_client_id);
    // The callbacks capture the service and `then` by value, because they run after this function
    // has returned.
    login->stored_token([login, then](const std::optional<LoginFailure>& f) {
        if (!f) {
            // The identifier is a setting of the service, not for anyone reading the log.
            platform::log_info("{}", platform::mask(OutsideServices::login_client_id));
            platform::log_info("已登录");
            profile_steps(login, then);
            return;
        }
        platform::log_info("当前未登录");
        login->interactive_login([login, then](const std::optional<LoginFailure>& f2) {
            if (f2) {
                host().device().quit_requested = true;
                if (f2->code)
                    platform::log_info("encounter exception:{} message:{}", *f2->code, f2->message);
            }
            profile_steps(login, then);
        });
    });
}

}  // namespace fz::outside
