// The local age and login services: every answer leaves like an outside one, counted as a
// request under way and delivered on the game thread.
#include "app/local_services.h"

#include <stdexcept>

#include "platform/host.h"

namespace fz::app {

namespace {
using platform::host;

// The request is counted before the answer is queued, so there is no moment when an answer is
// pending but uncounted.
void later(std::function<void()> fn) {
    host().begin_request();
    host().deliver(std::move(fn));
}

class local_age_service final : public age_service {
  public:
    local_age_service(int code, int limit) : code_(code), limit_(limit) {}

    // Keeps only the result handler: this service has no failure to report, so the error handler
    // is dropped.
    void init(const options&, result_handler on_result, error_handler) override {
        on_result_ = std::move(on_result);
    }
    void start(bool, const std::string&) override {
        if (!on_result_) throw std::logic_error("age service started before it was initialised");
        // Handler and code are copied into the closure, so the pending answer does not depend on
        // this object still existing.
        later([h = on_result_, code = code_] { h(age_result{code}); });
    }
    int age_limit() override { return limit_; }
    void enter_game() override {}

  private:
    int code_;
    int limit_;
    result_handler on_result_;
};

class local_login_service final : public login_service {
  public:
    // Copies the four answers, so later changes to the settings do not alter them.
    explicit local_login_service(const Settings& s)
        : token_(s.login_token),
          interactive_(s.login_interactive),
          profile_(s.login_profile),
          fetch_(s.login_fetch) {}

    void init(const std::string&) override { initialised_ = true; }
    void stored_token(done d) override { answer(token_, std::move(d)); }
    void interactive_login(done d) override { answer(interactive_, std::move(d)); }
    void current_profile(done d) override { answer(profile_, std::move(d)); }
    void fetch_profile(done d) override { answer(fetch_, std::move(d)); }

  private:
    void answer(const LoginAnswer& a, done d) {
        // Thrown straight to the caller, before later() runs, so a misuse leaves no request
        // counted.
        if (!initialised_) throw std::logic_error("login service used before it was initialised");
        // An empty optional means success. With ok false and code 7, the caller receives a failure
        // carrying 7 and the configured message.
        std::optional<login_failure> f;
        if (!a.ok) f = login_failure{a.code, a.message};
        later([d = std::move(d), f = std::move(f)] { d(f); });
    }

    LoginAnswer token_, interactive_, profile_, fetch_;
    bool initialised_ = false;
};
}  // namespace

std::shared_ptr<age_service> make_local_age_service(int code, int limit) {
    return std::make_shared<local_age_service>(code, limit);
}

std::shared_ptr<login_service> make_local_login_service(const Settings& s) {
    return std::make_shared<local_login_service>(s);
}

}  // namespace fz::app
