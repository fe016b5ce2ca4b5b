// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The age check: its start, the result table, the player identifier file, and the login
// flow that ends by starting the check again.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game_fixture.h"
#include "outside/local_services.h"
#include "outside/outside_services.h"
#include "screen/zhuye.h"
#include "state/numtext.h"

using namespace fz;
using namespace fz::test;

namespace {

// An age service that records how the game talks to it.
struct RecordingAge : AgeService {
    // Entries stand in order of arrival, so a test can compare the whole sequence at once. A start
    // that asks for a login gets an entry of its own and fails a comparison with plain "start".
    std::vector<std::string> calls;
    Options opts;
    // Stored, not called: the test sends the result codes itself, when and as often as it likes.
    ResultHandler handler;
    std::string player_id;
    // Differs from the 18 that start-up's own check shows, so the number on the label tells which
    // service answered.
    int limit = 16;

    void init(const Options& o, ResultHandler r, ErrorHandler e) override {
        calls.push_back("init");
        opts = o;
        handler = std::move(r);
        e("the service's own complaint");  // ignored by the game
    }
    void start(bool use_login, const std::string& id) override {
        calls.push_back(use_login ? "start with login" : "start");
        player_id = id;
    }
    int age_limit() override {
        calls.push_back("age_limit");
        return limit;
    }
    void enter_game() override { calls.push_back("enter_game"); }
};

// Counts contacts of every kind and never calls a Done back. It serves to show that the login
// service was left alone, so the total is enough.
struct RecordingLogin : LoginService {
    int calls = 0;
    void init(const std::string&) override { ++calls; }
    void stored_token(Done) override { ++calls; }
    void interactive_login(Done) override { ++calls; }
    void current_profile(Done) override { ++calls; }
    void fetch_profile(Done) override { ++calls; }
};
}  // namespace

class AgeCheck : public GameTest {
  protected:
    // The switch is set before any boot; each test calls boot() itself once its settings are in
    // place.
    void SetUp() override {
        GameTest::SetUp();
        settings.age_check = true;
    }
    std::string id_path() const { return dir.path + "/vethra.json"; }
    // Swaps in a recording service and starts the check as start-up does.
    std::shared_ptr<RecordingAge> record_check() {
        auto r = std::make_shared<RecordingAge>();
        // The swap must come before the call below, which sends init and start to whatever service
        // is installed at that moment.
        OutsideServices::age = r;
        zhuye::shimingrenzheng();
        return r;
    }
};

// text[8] carries the message and but[30] is the cover over the game. The two rows with code 500
// differ only in their limit, which shows that the number in the text comes from the service.
TEST_F(AgeCheck, EachCodeOfTheTableShowsItsOutcome) {
    struct Case {
        int code;
        int limit;
        std::string text;
        std::string cover;
    };
    const Case cases[] = {
        {500, 8, "玩家年龄:8", "0"},
        {500, 18, "玩家年龄:18", "0"},
        {1000, 18, "退出账号", "1"},
        {1001, 18, "点击切换账号按钮", "1"},
        {1030, 18, "未成年玩家无法进入游戏", "1"},
        {1095, 18, "未成年允许游戏弹窗", "1"},
        {9002, 18, "实名过程中点击了关闭实名窗", "1"},
    };
    // Every row boots afresh. The cover raised by one row must be gone again, since the next
    // expects alpha 0 before its answer arrives.
    for (auto& c : cases) {
        settings.age_code = c.code;
        settings.age_limit = c.limit;
        boot();
        // The answer comes later, never during start-up.
        EXPECT_EQ(cmd("text text[8]"), "\"\"") << c.code;
        EXPECT_EQ(cmd("alpha but[30]"), "0") << c.code;
        // Lets the pending answer through; the label is empty before this and filled after it.
        ASSERT_EQ(cmd("settle"), "ok");
        EXPECT_EQ(cmd("text text[8]"), "\"" + c.text + "\"") << c.code;
        EXPECT_EQ(cmd("alpha but[30]"), c.cover) << c.code;
        // Nothing takes the cover down again.
        cmd("tick 300");
        EXPECT_EQ(cmd("alpha but[30]"), c.cover) << c.code;
    }
}

TEST_F(AgeCheck, TheServiceIsUsedInItsOrderAndUnknownCodesChangeNothing) {
    boot();
    // Start-up's own answer has to be in before the recorder takes over, or it could still write
    // to text[8] between the steps below.
    ASSERT_EQ(cmd("settle"), "ok");
    cmd("text text[8]");
    auto svc = record_check();
    EXPECT_EQ(svc->calls, (std::vector<std::string>{"init", "start"}));
    EXPECT_EQ(svc->opts.game_id, settings.age_client_id);
    EXPECT_FALSE(svc->opts.time_limit || svc->opts.payment_limit ||
                 svc->opts.switch_account_button);
    EXPECT_EQ(svc->player_id, read_file(id_path()));

    // Code 500 is the one that calls back into the service: first for the limit to show, then to
    // report that the game is entered.
    svc->handler(AgeResult{500});
    EXPECT_EQ(svc->calls, (std::vector<std::string>{"init", "start", "age_limit", "enter_game"}));
    EXPECT_EQ(cmd("text text[8]"), "\"玩家年龄:16\"");
    // The service may call again later; each call acts by the table.
    svc->handler(AgeResult{1030});
    EXPECT_EQ(cmd("text text[8]"), "\"未成年玩家无法进入游戏\"");
    EXPECT_EQ(cmd("alpha but[30]"), "1");
    // None of these codes is in the table, so the text left by 1030 has to survive each of them.
    for (int code : {0, 501, -1, 1002, 9001}) {
        svc->handler(AgeResult{code});
        EXPECT_EQ(cmd("text text[8]"), "\"未成年玩家无法进入游戏\"") << code;
    }
    // Still the four calls from code 500: neither 1030 nor the unknown codes made the game call
    // the service.
    EXPECT_EQ(svc->calls.size(), 4u);

    // A second round from the opposite state. The cover was already up above, so a code that
    // wrongly raised it would have gone unnoticed; here it starts down. Booting also installs
    // start-up's own service again in place of the recorder.
    boot();
    ASSERT_EQ(cmd("settle"), "ok");
    auto fresh = record_check();
    for (int code : {0, 501, 1002}) fresh->handler(AgeResult{code});
    EXPECT_EQ(cmd("text text[8]"), "\"玩家年龄:18\"") << "from start-up's own check";
    EXPECT_EQ(cmd("alpha but[30]"), "0");
}

TEST_F(AgeCheck, ThePlayerIdentifierIsCreatedOnceAndReused) {
    ASSERT_FALSE(std::filesystem::exists(id_path()));
    boot();
    std::string id = read_file(id_path());
    float v = to_f(id);
    EXPECT_GE(v, 1e9f);
    EXPECT_LT(v, 1e10f);
    // Reading the text as a float and writing it out again gives the same text, so the file holds
    // just the number, with no line break or padding.
    EXPECT_EQ(id, gen(v)) << "the number's general text form";
    EXPECT_EQ(record_check()->player_id, id);

    // Any other seed, any save: the file stays and its text is handed on unchanged.
    settings.seed = 99;
    // With the save gone and another seed set, a newly drawn number would differ from the old one;
    // an equal text means the file was reused.
    std::filesystem::remove(dir.path + "/cundang.json");
    boot();
    EXPECT_EQ(read_file(id_path()), id);
    EXPECT_EQ(record_check()->player_id, id);

    { std::ofstream(id_path(), std::ios::binary) << "an opaque text\n"; }
    // The text is no number and ends in a line break: it must be passed on without being parsed,
    // trimmed or replaced.
    boot();
    EXPECT_EQ(record_check()->player_id, "an opaque text\n");
}

TEST_F(AgeCheck, AnUnreadableIdentifierCostsTheCheckNotTheStart) {
    std::filesystem::create_directory(id_path());  // exists, but no file to read
    boot();
    // Exactly one line: the failure is reported once and stays within the check.
    EXPECT_EQ(log->count("[error] age check:"), 1);
    // Start-up carried on past its second step.
    EXPECT_EQ(cmd("text text[4]"), "\"游戏时间:0\"");
    EXPECT_EQ(cmd("alpha but[25]"), "1");
    EXPECT_TRUE(std::filesystem::exists(dir.path + "/cundang.json"));
    ASSERT_EQ(cmd("settle"), "ok");
    // Even after settling there is no answer, as the check ended before one could arrive.
    EXPECT_EQ(cmd("text text[8]"), "\"\"");
}

// The switch has to hold inside both entry points, not only at start-up, so after the boot the
// test calls each of them directly.
TEST_F(AgeCheck, SwitchedOffNeitherServiceIsContactedAndNoFileIsMade) {
    settings.age_check = false;
    boot();
    ASSERT_EQ(cmd("settle"), "ok");
    EXPECT_FALSE(std::filesystem::exists(id_path()));
    EXPECT_EQ(cmd("text text[8]"), "\"\"");
    auto age = record_check();
    auto login = std::make_shared<RecordingLogin>();
    OutsideServices::login = login;
    zhuye::shiming_fun();
    EXPECT_TRUE(age->calls.empty());
    EXPECT_EQ(login->calls, 0);
    // Asked a second time because the direct calls above could have made the file after the first
    // look.
    EXPECT_FALSE(std::filesystem::exists(id_path()));
}

// --- the login flow ---------------------------------------------------------------------

class LoginFlow : public AgeCheck {
  protected:
    // Boots, lets start-up's own check finish, then runs the flow with a recording age
    // service standing by, and settles.
    std::shared_ptr<RecordingAge> run_flow() {
        boot();
        EXPECT_EQ(cmd("settle"), "ok");
        auto age = std::make_shared<RecordingAge>();
        OutsideServices::age = age;
        // Drops start-up's lines, so that a test can compare the flow's log as a whole.
        log->lines.clear();
        zhuye::shiming_fun();
        EXPECT_EQ(cmd("settle"), "ok");
        return age;
    }
    // An exact match: a second check or a start with login fails it. The recorder never answers,
    // so nothing follows "start".
    bool age_started(const RecordingAge& a) const {
        return a.calls == std::vector<std::string>{"init", "start"};
    }
    bool quit() { return host->device().quit_requested; }
};

TEST_F(LoginFlow, AStoredTokenSignsInAndLogsTheIdentifierMasked) {
    auto age = run_flow();
    EXPECT_EQ(log->lines, (std::vector<std::string>{
                              "[info] " + platform::mask(settings.login_client_id),
                              "[info] 已登录",
                          }));
    // Searches the whole log, so the bare identifier may not appear in any other line either.
    EXPECT_FALSE(log->contains(settings.login_client_id));
    EXPECT_TRUE(age_started(*age));
    EXPECT_FALSE(quit());
}

// A plain "fail" and one with code and message both quit; only the second has something to log as
// an exception.
TEST_F(LoginFlow, WithoutATokenTheInteractiveLoginDecidesWhetherToQuit) {
    struct Case {
        std::string interactive;
        bool quits;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"ok", false, {"[info] 当前未登录"}},
        {"fail", true, {"[info] 当前未登录"}},
        {"fail:42:network down",
         true,
         {"[info] 当前未登录", "[info] encounter exception:42 message:network down"}},
    };
    for (auto& c : cases) {
        // The stored token has to fail first, since a good one signs in without reaching the
        // interactive login.
        settings.login_token = *app::parse_login_answer("fail");
        settings.login_interactive = *app::parse_login_answer(c.interactive);
        auto age = run_flow();
        EXPECT_EQ(log->lines, c.log) << c.interactive;
        EXPECT_EQ(quit(), c.quits) << c.interactive;
        // Even when the application was asked to quit, the profile steps go on to the check.
        EXPECT_TRUE(age_started(*age)) << c.interactive;
    }
}

TEST_F(LoginFlow, AFailedProfileStepEndsTheFlowWithoutTheCheck) {
    for (auto step : {&app::Settings::login_profile, &app::Settings::login_fetch}) {
        // Both answers go back to the default, a success, so that one step alone fails in each
        // round and the first round's failure does not leak into the second.
        settings.login_profile = settings.login_fetch = app::LoginAnswer{};
        settings.*step = *app::parse_login_answer("fail:7:no profile");
        auto age = run_flow();
        // A failure here is logged once and ends the flow, but unlike a failed interactive login
        // it does not ask the application to quit.
        EXPECT_EQ(log->count("[error] outside result: login:"), 1);
        EXPECT_TRUE(log->contains("no profile"));
        EXPECT_TRUE(age->calls.empty());
        EXPECT_FALSE(quit());
    }
}

TEST_F(LoginFlow, AQuitRequestEndsTheHeadlessConsole) {
    settings.login_token = *app::parse_login_answer("fail");
    settings.login_interactive = *app::parse_login_answer("fail");
    run_flow();
    ASSERT_TRUE(quit());
    // The second command would print the label's text if it ran; empty output shows that the
    // console stops before taking any command.
    std::istringstream in("tick 1\ntext text[4]\n");
    std::ostringstream out;
    console->run_all(in, out);
    EXPECT_EQ(out.str(), "");
}

TEST_F(LoginFlow, StartUpRunsTheFlowWhenAskedAndItsOptionsAnswerIt) {
    struct Case {
        bool login;
        std::string token, interactive, profile;
        std::vector<std::string> log;
        bool quits, checks_again;
    };
    const std::string id = "[info] " + platform::mask(settings.login_client_id);
    // Quitting and checking again are independent: a failed interactive login gives both, a failed
    // profile step neither.
    const Case cases[] = {
        {false, "ok", "ok", "ok", {}, false, false},
        {true, "ok", "ok", "ok", {id, "[info] 已登录"}, false, true},
        {true, "fail", "ok", "ok", {"[info] 当前未登录"}, false, true},
        {true,
         "fail",
         "fail:5:gone",
         "ok",
         {"[info] 当前未登录", "[info] encounter exception:5 message:gone"},
         true,
         true},
        {true, "ok", "ok", "fail", {id, "[info] 已登录"}, false, false},
    };
    for (auto& c : cases) {
        settings.login = c.login;
        settings.login_token = *app::parse_login_answer(c.token);
        settings.login_interactive = *app::parse_login_answer(c.interactive);
        settings.login_profile = *app::parse_login_answer(c.profile);
        boot();
        // Start-up's own check has left; the flow's answers come later, as the service's do.
        auto first_check = OutsideServices::age;
        auto age = std::make_shared<RecordingAge>();
        // Placed between boot and settle, the recorder receives only the check at the end of the
        // flow. The replaced service, held by first_check, still delivers its pending answer
        // during settle, which the last expectation of the loop reads.
        OutsideServices::age = age;
        log->lines.clear();
        ASSERT_EQ(cmd("settle"), "ok");
        std::vector<std::string> info;
        // A failed profile step also logs an error line; the table lists only the info lines, so
        // the others are left out.
        for (auto& l : log->lines)
            if (l.starts_with("[info]")) info.push_back(l);
        EXPECT_EQ(info, c.log) << c.login << c.token << c.interactive;
        EXPECT_EQ(quit(), c.quits) << c.login << c.token << c.interactive;
        EXPECT_EQ(age_started(*age), c.checks_again) << c.login << c.token << c.interactive;
        EXPECT_EQ(cmd("text text[8]"), "\"玩家年龄:18\"") << "start-up's own check answered";
    }
}

// The forms are "ok", "fail" and "fail:code:message". The message is everything after the second
// colon, so "a: b" keeps its own colon, and the code may be negative.
TEST(LoginAnswers, TheCommandLineForms) {
    auto ok = app::parse_login_answer("ok");
    ASSERT_TRUE(ok);
    EXPECT_TRUE(ok->ok);
    auto plain = app::parse_login_answer("fail");
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->ok);
    EXPECT_FALSE(plain->code);
    auto service = app::parse_login_answer("fail:-3:a: b");
    ASSERT_TRUE(service);
    EXPECT_EQ(service->code, -3);
    EXPECT_EQ(service->message, "a: b");
    // Refused are a wrong case, an empty or non-numeric code, a code without a message part, and a
    // longer word that merely begins with "fail".
    for (const char* bad : {"", "OK", "fail:", "fail:x:m", "fail:3", "fail::m", "failed"})
        EXPECT_FALSE(app::parse_login_answer(bad)) << bad;
}
