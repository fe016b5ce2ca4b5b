// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The two outside services as the game uses them: the age verification for minors and the
// game-platform login. Both answer later, on the game thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace fz {

// What the age service hands its result handler; the game relies only on the code.
struct AgeResult {
    int code = 0;
};

class AgeService {
  public:
    struct Options {
        std::string game_id;
        bool time_limit = false;
        bool payment_limit = false;
        bool switch_account_button = false;
    };
    using ResultHandler = std::function<void(const AgeResult&)>;
    using ErrorHandler = std::function<void(const std::string&)>;

    virtual ~AgeService() = default;
    virtual void init(const Options& o, ResultHandler on_result, ErrorHandler on_error) = 0;
    // The service answers through the result handler later.
    virtual void start(bool use_platform_login, const std::string& player_id) = 0;
    // Only from the result handler.
    virtual int age_limit() = 0;
    virtual void enter_game() = 0;
};

// Why an awaited login call failed. A failure of the service itself carries its code and
// message; any other failure carries neither.
struct LoginFailure {
    std::optional<int> code;
    std::string message;
};

class LoginService {
  public:
    // Runs on the game thread when the call completes (nothing) or fails.
    using Done = std::function<void(const std::optional<LoginFailure>&)>;

    virtual ~LoginService() = default;
    virtual void init(const std::string& client_id) = 0;
    virtual void stored_token(Done d) = 0;
    virtual void interactive_login(Done d) = 0;
    virtual void current_profile(Done d) = 0;
    virtual void fetch_profile(Done d) = 0;
};

// The services and their client identifiers, set when the game is started on a host.
struct OutsideServices {
    static inline std::shared_ptr<AgeService> age;
    static inline std::shared_ptr<LoginService> login;
    static inline std::string age_client_id;
    static inline std::string login_client_id;
};

}  // namespace fz
