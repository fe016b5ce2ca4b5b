// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Network time: the Date header's exact form, the HTTP client against a page server of the
// test's own, and what a start does with the answer.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "game_fixture.h"
#include "outside/http_date.h"
#include "platform/http.h"
#include "state/globe.h"
#include "state/prefs.h"
#include "state/save_store.h"

using namespace fz;
using namespace fz::test;

namespace {

// A page server on 127.0.0.1: answers every request with the given status line and
// headers, or (silent) accepts connections and never says a word.
class PageServer {
  public:
    explicit PageServer(std::string head, bool silent = false)
        : head_(std::move(head)), silent_(silent) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 16) != 0)
            throw std::runtime_error("page server cannot listen");
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~PageServer() {
        stop_ = true;
        thread_.join();
        for (int c : held_) ::close(c);
        ::close(fd_);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    int connections() const { return connections_; }

  private:
    void serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            ++connections_;
            if (silent_) {
                held_.push_back(c);
                continue;
            }
            read_request(c);
            std::string reply = head_ + "Content-Length: 2\r\nConnection: close\r\n\r\nok";
            ::send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
            ::close(c);
        }
    }
    static void read_request(int c) {
        std::string got;
        char buf[1024];
        while (got.find("\r\n\r\n") == std::string::npos) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 2000) <= 0) return;
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) return;
            got.append(buf, static_cast<size_t>(n));
        }
    }

    std::string head_;
    bool silent_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::vector<int> held_;
    std::thread thread_;
};

std::string page(const std::string& date_line, const std::string& status = "200 OK") {
    return "HTTP/1.1 " + status + "\r\n" + date_line + "Server: test\r\n";
}

// 1994-11-06 08:49:37 UTC, a Sunday.
constexpr int64_t kSunday = 784111777;
}  // namespace

// --- the date form ----------------------------------------------------------------------

TEST(HttpDate, ReadsTheExactFormAsUtcSeconds) {
    struct Case {
        const char* text;
        int64_t seconds;
    };
    const Case cases[] = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", kSunday},
        {"Thu, 01 Jan 1970 00:00:00 GMT", 0},
        {"Wed, 31 Dec 1969 23:59:59 GMT", -1},
        {"Tue, 29 Feb 2000 23:59:59 GMT", 951868799},
        {"Mon, 01 Jan 0001 00:00:00 GMT", -62135596800},
        {"Fri, 31 Dec 9999 23:59:59 GMT", 253402300799},
        {"sun, 06 NOV 1994 08:49:37 GMT", kSunday},  // names match without regard to case
    };
    for (auto& c : cases) {
        auto t = parse_http_date(c.text);
        ASSERT_TRUE(t.has_value()) << c.text;
        EXPECT_EQ(*t, c.seconds) << c.text;
    }
}

TEST(HttpDate, AnythingOffTheFormDoesNotParse) {
    const char* bad[] = {
        "Sun, 6 Nov 1994 08:49:37 GMT",    // one-digit day
        "Sun, 06 Nov 1994 08:49:37",       // no GMT
        "Sun, 06 Nov 1994 08:49:37 UTC",   // another zone name
        "Sun, 06 Nov 1994 08:49:37 gmt",   // the literal is exact
        "Sun, 06 Nov 1994 08:49:37 GMT ",  // trailing blank
        " Sun, 06 Nov 1994 08:49:37 GMT",  // leading blank
        "Sun,  06 Nov 1994 08:49:37 GMT",  // two blanks
        "Sun 06 Nov 1994 08:49:37 GMT",    // no comma
        "Sunday, 06-Nov-94 08:49:37 GMT",  // the old RFC 850 form
        "Sun Nov  6 08:49:37 1994",        // asctime form
        "Sun, 06 Nov 94 08:49:37 GMT",     // two-digit year
        "Sun, 06 Nov 0000 08:49:37 GMT",   // no year 0
        "Mon, 06 Nov 1994 08:49:37 GMT",   // the date was a Sunday
        "Thu, 31 Nov 1994 08:49:37 GMT",   // November has 30 days
        "Thu, 29 Feb 1900 08:49:37 GMT",   // 1900 was no leap year
        "Sun, 06 Nov 1994 24:00:00 GMT",
        "Sun, 06 Nov 1994 08:60:37 GMT",
        "Sun, 06 Nov 1994 08:49:60 GMT",
        "Sun, 06 Nov 1994 8:49:37 GMT",
        "Sun, 06 Nvm 1994 08:49:37 GMT",
        "Sun, 0x Nov 1994 08:49:37 GMT",
        "Sun, 06 Nov 1994 08:49:37 GMTX",
        "Sun, 06 Nov 1994 08:49:37 GM",
        "Sun, 06 Nov 1994 08:49",
        "garbage",
        "",
    };
    for (const char* text : bad) EXPECT_FALSE(parse_http_date(text).has_value()) << text;
}

// --- the HTTP client --------------------------------------------------------------------

class CurlClient : public ::testing::Test {
  protected:
    void SetUp() override { platform::set_host(&host); }
    // Waits on the wall clock for the one request under way, delivering as it goes.
    platform::HttpResponse wait(const std::function<void(platform::HttpClient::Done)>& send) {
        std::optional<platform::HttpResponse> got;
        send([&](const platform::HttpResponse& r) { got = r; });
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!got && std::chrono::steady_clock::now() < until) {
            host.drain_delivered();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (!got) throw std::runtime_error("no answer");
        return *got;
    }
    platform::Host host;
};

TEST_F(CurlClient, AnswersOnTheGameThreadWithHeadersByNameWhateverTheStatus) {
    PageServer server(page("date: Sun, 06 Nov 1994 08:49:37 GMT\r\n", "503 Service Unavailable"));
    auto http = platform::make_curl_http(host);
    bool ran = false;
    http->get(server.url(), [&](const platform::HttpResponse&) { ran = true; });
    EXPECT_EQ(host.pending_requests(), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(ran) << "nothing runs until the host delivers";
    auto r = wait([&](auto done) { http->get(server.url(), done); });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(r.completed);
    EXPECT_EQ(r.status, 503);
    EXPECT_EQ(r.header("Date"), "Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_EQ(r.header("SERVER"), "test");
    EXPECT_FALSE(r.header("Last-Modified").has_value());
    EXPECT_EQ(host.pending_requests(), 0);
}

TEST_F(CurlClient, TheDateIsFoundWhateverTheNumberOfHeadersBeforeIt) {
    auto http = platform::make_curl_http(host);
    // Up to about 100 kB of headers before it: well within what libcurl takes.
    for (int before : {0, 255, 256, 257, 1000, 4000}) {
        std::string filler;
        for (int i = 0; i < before; ++i)
            filler += "X-Filler-" + std::to_string(i) + ": " + std::string(8, 'f') + "\r\n";
        PageServer server("HTTP/1.1 200 OK\r\n" + filler +
                          "Date: Sun, 06 Nov 1994 08:49:37 GMT\r\n");
        auto r = wait([&](auto done) { http->get(server.url(), done); });
        EXPECT_TRUE(r.completed) << before << ": " << r.error;
        EXPECT_EQ(r.headers.size(), static_cast<size_t>(before) + 3) << before;
        EXPECT_EQ(r.header("Date"), "Sun, 06 Nov 1994 08:49:37 GMT") << before;
    }
}

TEST_F(CurlClient, ASilentServerIsGivenUpAfterTheTimeout) {
    PageServer server("", true);
    auto http = platform::make_curl_http(
        host, {std::chrono::milliseconds(200), std::chrono::milliseconds(400)});
    auto r = wait([&](auto done) { http->get(server.url(), done); });
    EXPECT_FALSE(r.completed);
    EXPECT_FALSE(r.error.empty());
    EXPECT_FALSE(r.header("Date").has_value());
    EXPECT_EQ(server.connections(), 1);
}

TEST_F(CurlClient, NoServerAndOtherSchemesFailThroughTheAnswer) {
    auto http = platform::make_curl_http(host);
    for (std::string url : {"http://127.0.0.1:9/", "file:///etc/passwd", "not a url"}) {
        auto r = wait([&](auto done) { http->get(url, done); });
        EXPECT_FALSE(r.completed) << url;
        EXPECT_FALSE(r.error.empty()) << url;
        EXPECT_TRUE(r.headers.empty()) << url;
    }
    // A host without a client of its own is offline, never silent.
    auto r = wait([&](auto done) { host.http().get("http://127.0.0.1:9/", done); });
    EXPECT_FALSE(r.completed);
}

TEST_F(CurlClient, ShuttingDownMidRequestAnswersAtOnceAndHostsComeAndGo) {
    PageServer server("", true);
    auto http = platform::make_curl_http(host);
    std::optional<platform::HttpResponse> got;
    http->get(server.url(), [&](const platform::HttpResponse& r) { got = r; });
    while (server.connections() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    auto t0 = std::chrono::steady_clock::now();
    http.reset();
    host.drain_delivered();
    ASSERT_TRUE(got.has_value());
    EXPECT_FALSE(got->completed);
    EXPECT_NE(got->error.find("cancelled"), std::string::npos);
    EXPECT_EQ(host.pending_requests(), 0);
    // Hosts torn down with their request under way: nothing is delivered into a dead host.
    for (int i = 0; i < 20; ++i) {
        auto h = std::make_unique<platform::Host>();
        h->set_http(platform::make_curl_http(*h));
        h->http().get(server.url(), [](const platform::HttpResponse&) {});
    }
    // Generous: the shutdown waits on nothing, the total timeout is seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(3));
}

// --- a start with the network time ------------------------------------------------------

class NetworkTime : public GameTest {
  protected:
    void start_with(const PageServer& server) {
        settings.time_url = server.url();
        log->lines.clear();
        boot();
    }
    std::string settle() { return cmd("settle"); }
    shijian& times() { return globe::cundang_data.times(); }
    int errors() const { return log->count("[error]"); }
};

TEST_F(NetworkTime, FirstStartSetsBothTimesLaterStartsOnlyTheLatest) {
    {
        PageServer server(page("Date: Sun, 06 Nov 1994 08:49:37 GMT\r\n"));
        start_with(server);
        // Start-up has ended and the answer is not in yet.
        EXPECT_EQ(cmd("text text[4]"), "\"游戏时间:0\"");
        EXPECT_EQ(host->pending_requests(), 1);
        EXPECT_EQ(times().ntime, 0);
        ASSERT_EQ(settle(), "ok");
        EXPECT_EQ(times().ntime, kSunday);
        EXPECT_EQ(times().regtime, kSunday);
        EXPECT_EQ(times().gtime, 0);
        EXPECT_EQ(errors(), 0);
        EXPECT_EQ(server.connections(), 1);
        // The routine saves nothing; the times reach the file with the next save.
        EXPECT_EQ(JsonSaveLoadModule::LoadData("cundang.json")->times().ntime, 0);
        times().gtime = 5;
        globe::save();
    }
    PageServer later(page("Date: Mon, 07 Nov 1994 08:49:37 GMT\r\n"));
    start_with(later);
    ASSERT_EQ(settle(), "ok");
    EXPECT_EQ(times().ntime, kSunday + 86400);
    EXPECT_EQ(times().regtime, kSunday);
    EXPECT_EQ(times().gtime, 5);
}

TEST_F(NetworkTime, TheEpochGivesZeroAndLeavesRegistrationForTheNextStart) {
    {
        PageServer epoch(page("Date: Thu, 01 Jan 1970 00:00:00 GMT\r\n"));
        start_with(epoch);
        ASSERT_EQ(settle(), "ok");
        EXPECT_EQ(times().ntime, 0);
        EXPECT_EQ(times().regtime, 0);
        EXPECT_EQ(errors(), 0);
        globe::save();
    }
    PageServer real(page("Date: Sun, 06 Nov 1994 08:49:37 GMT\r\n"));
    start_with(real);
    ASSERT_EQ(settle(), "ok");
    EXPECT_EQ(times().regtime, kSunday);
}

TEST_F(NetworkTime, AHeaderOffTheFormChangesNothingAndLogsOneError) {
    const std::string heads[] = {
        page("Date: Sun, 6 Nov 1994 08:49:37 GMT\r\n"),
        page("Date: Sun, 06 Nov 1994 08:49:37\r\n"),
        page(""),
        page("Date: garbage\r\n"),
    };
    {
        PageServer good(page("Date: Sun, 06 Nov 1994 08:49:37 GMT\r\n"));
        start_with(good);
        ASSERT_EQ(settle(), "ok");
        times().gtime = 3;
        globe::save();
    }
    const shijian before = times();
    for (auto& head : heads) {
        PageServer server(head);
        start_with(server);
        ASSERT_EQ(settle(), "ok");
        EXPECT_EQ(times(), before) << head;
        EXPECT_EQ(errors(), 1) << head;
        EXPECT_EQ(log->count("[error] outside result: network time:"), 1) << head;
        // Start-up and play are untouched by it.
        EXPECT_EQ(cmd("tick 50"), "ok");
        EXPECT_EQ(cmd("text text[4]"), "\"游戏时间:1\"");
    }
}

TEST_F(NetworkTime, ASilentServerDoesNotHoldUpStartUpAndIsGivenUp) {
    PageServer silent("", true);
    // The client's timeout, shortened from its seconds so the test does not wait them out.
    settings.http_timeouts.total = std::chrono::milliseconds(1000);
    start_with(silent);
    // Start-up finished while the request hangs: the record is the loaded one, the screen is
    // drawn, and ticks run.
    EXPECT_EQ(host->pending_requests(), 1);
    EXPECT_EQ(cmd("tick 5"), "ok");
    EXPECT_EQ(cmd("text text[4]"), "\"游戏时间:0\"");
    EXPECT_EQ(cmd("text image[3]/button[0]/text[0]"), "\"头盔\"");
    // The client's own timeout ends it well within the console's ten seconds.
    ASSERT_EQ(settle(), "ok");
    EXPECT_EQ(host->pending_requests(), 0);
    EXPECT_EQ(times(), shijian{});
    EXPECT_EQ(errors(), 1);
}

// The player switched the time page off: start-up sends nothing at all, whatever --time-url
// names, and the record's network times stay as they were; switched on again, the next
// start asks the page once more.
TEST_F(NetworkTime, SwitchedOffThePageIsNeverAsked) {
    PageServer server(page("Date: Sun, 06 Nov 1994 08:49:37 GMT\r\n"));
    settings.offline_progress = true;  // the machine's clock is read instead
    settings.machine_clock = [] { return int64_t{1800000000}; };
    boot();
    game_prefs().change("test", [](Prefs& p) { p.time_page = false; });
    start_with(server);
    EXPECT_EQ(host->pending_requests(), 0) << "no request left";
    ASSERT_EQ(settle(), "ok");
    EXPECT_EQ(cmd("tick 50"), "ok");
    EXPECT_EQ(times().ntime, 0);
    EXPECT_EQ(errors(), 0) << "nothing failed: nothing was asked";
    EXPECT_EQ(log->count("[info] time away: no time page, the machine's clock is used"), 1);
    EXPECT_EQ(server.connections(), 0);

    game_prefs().change("test", [](Prefs& p) { p.time_page = true; });
    start_with(server);
    EXPECT_EQ(host->pending_requests(), 1);
    ASSERT_EQ(settle(), "ok");
    EXPECT_EQ(times().ntime, kSunday);
    EXPECT_EQ(server.connections(), 1);
}
