// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// HTTP GET for outside pages: the request leaves at once, the answer comes back later on
// the game thread through the host, so the game never waits on the network.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fz::platform {

class Host;

struct HttpResponse {
    bool completed = false;  // a whole response arrived, whatever its status
    long status = 0;         // 0 when no status line arrived
    std::string error;       // why the transfer did not complete
    // Headers of the last response, in arrival order, values trimmed.
    std::vector<std::pair<std::string, std::string>> headers;

    // The first header of that name, compared without regard to case.
    std::optional<std::string> header(std::string_view name) const;
};

class HttpClient {
  public:
    using Done = std::function<void(const HttpResponse&)>;
    virtual ~HttpClient() = default;
    // Sends a GET now and returns. `done` runs on the game thread when the host delivers the
    // outcome; a request that cannot even leave fails through `done` too, never by a throw.
    virtual void get(const std::string& url, Done done) = 0;
};

// The client of a host that has no network: every request fails on the next delivery.
class OfflineHttp : public HttpClient {
  public:
    explicit OfflineHttp(Host& host) : host_(host) {}
    void get(const std::string& url, Done done) override;

  private:
    Host& host_;
};

struct HttpTimeouts {
    std::chrono::milliseconds connect{3000};
    std::chrono::milliseconds total{5000};
};

// libcurl on one worker thread. Destroying the client stops the worker at once; requests
// still under way are delivered as failures.
std::unique_ptr<HttpClient> make_curl_http(Host& host, HttpTimeouts timeouts = {});

}  // namespace fz::platform
