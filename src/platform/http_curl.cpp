// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The libcurl client: one worker thread runs a multi handle; answers go back through the
// host's delivery, so the game thread never blocks on the network.
#include <curl/curl.h>

#include <mutex>
#include <thread>

#include "platform/host.h"
#include "platform/http.h"

namespace fz::platform {

namespace {

// A page's body is of no use to us; past this size we stop reading it rather than let a
// large or endless body hold the request until the total timeout.
// Headers need no limit of ours: libcurl refuses a response whose headers pass 300 kB, so
// every header it hands us is kept, however many came first.
constexpr size_t kBodyLimit = 1 << 20;

void global_init() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(b, e - b + 1));
}

struct Transfer {
    std::string url;
    HttpClient::Done done;
    CURL* easy = nullptr;
    HttpResponse response;
    size_t body = 0;
    char error[CURL_ERROR_SIZE] = {};
};

size_t on_header(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    std::string_view line(data, n);
    // A new status line starts a new response (an interim 100, a proxy's answer): only the
    // headers of the last one count.
    if (line.starts_with("HTTP/")) {
        t->response.headers.clear();
        return n;
    }
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) return n;
    t->response.headers.emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
    return n;
}

size_t on_body(char*, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    t->body += n;
    return t->body > kBodyLimit ? 0 : n;
}

class CurlHttp final : public HttpClient {
  public:
    CurlHttp(Host& host, HttpTimeouts t) : host_(host), timeouts_(t) {
        global_init();
        multi_ = curl_multi_init();
    }

    ~CurlHttp() override {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        if (worker_.joinable()) {
            curl_multi_wakeup(multi_);
            worker_.join();
        }
        // Requests that never reached the worker still owe their caller an answer.
        for (auto& t : queue_) fail(*t, "cancelled: the client was shut down");
        curl_multi_cleanup(multi_);
    }

    void get(const std::string& url, Done done) override {
        host_.begin_request();
        auto t = std::make_unique<Transfer>();
        t->url = url;
        t->done = std::move(done);
        if (!multi_) {
            fail(*t, "the network client could not start");
            return;
        }
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(t));
            if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
        }
        curl_multi_wakeup(multi_);
    }

  private:
    void fail(Transfer& t, std::string why) {
        t.response.completed = false;
        t.response.error = std::move(why);
        deliver(t);
    }

    void deliver(Transfer& t) {
        host_.deliver([done = std::move(t.done), r = std::move(t.response)] { done(r); });
    }

    bool add(std::unique_ptr<Transfer>& t, std::vector<std::unique_ptr<Transfer>>& running) {
        CURL* e = curl_easy_init();
        if (!e) return false;
        t->easy = e;
        curl_easy_setopt(e, CURLOPT_URL, t->url.c_str());
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        // A name lookup runs on a resolver thread of libcurl's own, and cleaning up a
        // transfer would otherwise wait for that thread; a resolver that never answers
        // would hold up the game's exit for as long. Quick exit leaves the thread to end
        // by itself.
        curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(timeouts_.connect.count()));
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(timeouts_.total.count()));
        curl_easy_setopt(e, CURLOPT_USERAGENT, "fangzhi");
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, on_header);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, on_body);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        if (curl_multi_add_handle(multi_, e) != CURLM_OK) {
            curl_easy_cleanup(e);
            t->easy = nullptr;
            return false;
        }
        running.push_back(std::move(t));
        return true;
    }

    void finish(Transfer& t, CURLcode code) {
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        t.response.status = status;
        // Stopping at our own body limit still means the response arrived whole enough.
        bool stopped_by_us = code == CURLE_WRITE_ERROR && t.body > kBodyLimit;
        t.response.completed = code == CURLE_OK || stopped_by_us;
        if (!t.response.completed)
            t.response.error = t.error[0] ? std::string(t.error) : curl_easy_strerror(code);
        deliver(t);
    }

    void run() {
        std::vector<std::unique_ptr<Transfer>> running;
        for (;;) {
            std::vector<std::unique_ptr<Transfer>> fresh;
            {
                std::lock_guard lock(mutex_);
                if (stop_) break;
                fresh.swap(queue_);
            }
            for (auto& t : fresh)
                if (!add(t, running)) fail(*t, "the request could not be created");

            int still = 0;
            curl_multi_perform(multi_, &still);
            int left = 0;
            while (CURLMsg* m = curl_multi_info_read(multi_, &left)) {
                if (m->msg != CURLMSG_DONE) continue;
                Transfer* t = nullptr;
                curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &t);
                CURLcode code = m->data.result;
                finish(*t, code);
                curl_multi_remove_handle(multi_, t->easy);
                curl_easy_cleanup(t->easy);
                std::erase_if(running, [t](auto& p) { return p.get() == t; });
            }
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
        for (auto& t : running) {
            curl_multi_remove_handle(multi_, t->easy);
            curl_easy_cleanup(t->easy);
            fail(*t, "cancelled: the client was shut down");
        }
    }

    Host& host_;
    HttpTimeouts timeouts_;
    CURLM* multi_ = nullptr;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Transfer>> queue_;
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace

std::unique_ptr<HttpClient> make_curl_http(Host& host, HttpTimeouts timeouts) {
    return std::make_unique<CurlHttp>(host, timeouts);
}

}  // namespace fz::platform
