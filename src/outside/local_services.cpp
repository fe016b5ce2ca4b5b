// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The local age and login services: every answer leaves like an outside one, counted as a
// request under way and delivered on the game thread.
#include "outside/local_services.h"

#include <stdexcept>

#include "platform/host.h"

namespace fz::outside {

namespace {
using platform::host;

// Hands prepared answers to the host as callbacks, registering a request before each one is
// queued. Both services must be initialised first, or the call that needs an answer throws
// std::logic_error to its caller and queues nothing. The age service repeats one fixed code
// through the handler it stored, while the login service turns the configured answer for each call
// into an empty optional or a LoginFailure.
void later(std::function<void()> fn) {
    host().begin_request();
    host().deliver(std::move(fn));
}

class LocalAgeService final : public AgeService {
  public:
    LocalAgeService(int code, int limit) : code_(code), limit_(limit) {}

    void init(const Options&, ResultHandler on_result, ErrorHandler) override {
        on_result_ = std::move(on_result);
    }
    void start(bool, const std::string&) override {
        if (!on_result_) throw std::logic_error("age service started before it was initialised");
        // The callback holds copies of the handler and code rather than the service, so it stays
        // valid if the service is destroyed before delivery.
        later([h = on_result_, code = code_] { h(AgeResult{code}); });
    }
    int age_limit() override { return limit_; }
    void enter_game() override {}

  private:
    int code_;
    int limit_;
    ResultHandler on_result_;
};

class LocalLoginService final : public LoginService {
  public:
    explicit LocalLoginService(const LoginAnswers& a)
        : token_(a.token), interactive_(a.interactive), profile_(a.profile), fetch_(a.fetch) {}

    void init(const std::string&) override { initialised_ = true; }
    void stored_token(Done d) override { answer(token_, std::move(d)); }
    void interactive_login(Done d) override { answer(interactive_, std::move(d)); }
    void current_profile(Done d) override { answer(profile_, std::move(d)); }
    void fetch_profile(Done d) override { answer(fetch_, std::move(d)); }

  private:
    void answer(const LoginAnswer& a, Done d) {
        if (!initialised_) throw std::logic_error("login service used before it was initialised");
        std::optional<LoginFailure> f;
        // An empty optional means success to the receiver, so code and message are dropped when ok
        // is true.
        if (!a.ok) f = LoginFailure{a.code, a.message};
        later([d = std::move(d), f = std::move(f)] { d(f); });
    }

    LoginAnswer token_, interactive_, profile_, fetch_;
    bool initialised_ = false;
};
}  // namespace

// The code picks the path in the game's result handler: 500 makes it read limit through
// age_limit(), while 1030 shows the cover and leaves limit unread.
std::shared_ptr<AgeService> make_local_age_service(int code, int limit) {
    return std::make_shared<LocalAgeService>(code, limit);
}

std::shared_ptr<LoginService> make_local_login_service(const LoginAnswers& answers) {
    return std::make_shared<LocalLoginService>(answers);
}

}  // namespace fz::outside
