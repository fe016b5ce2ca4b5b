// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Log lines "[info] …", "[warning] …", "[error] …" on standard error (and a file in the
// window). Secrets never reach these functions unmasked.
#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace fz::platform {

enum class LogLevel { debug, info, warning, error };

void log_line(LogLevel level, std::string_view text);

// A developer's trace: "[debug] …" in debug builds only; a release build compiles it away.
template <class... A>
void log_debug([[maybe_unused]] fmt::format_string<A...> f, [[maybe_unused]] A&&... a) {
#ifndef NDEBUG
    log_line(LogLevel::debug, fmt::format(f, std::forward<A>(a)...));
#endif
}
template <class... A>
void log_info(fmt::format_string<A...> f, A&&... a) {
    log_line(LogLevel::info, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void log_warning(fmt::format_string<A...> f, A&&... a) {
    log_line(LogLevel::warning, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void log_error(fmt::format_string<A...> f, A&&... a) {
    log_line(LogLevel::error, fmt::format(f, std::forward<A>(a)...));
}

// Also append log lines to this file (empty path: stop).
void log_to_file(const std::string& path);
// Keep silent on standard error (tests that check their own capture).
void log_quiet(bool quiet);

// While one is alive, a warning or error line that repeats one already written is counted
// instead of written again; when the last one ends, each repeated line is written once more
// with its count, "... (repeated 37 more times)". Distinct lines, and info lines, pass as
// they are.
class RepeatFold {
  public:
    RepeatFold();
    ~RepeatFold();
    RepeatFold(const RepeatFold&) = delete;
    RepeatFold& operator=(const RepeatFold&) = delete;
};

// Captures every line while alive (tests).
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    std::vector<std::string> lines;  // as written, "[level] text"
    bool contains(std::string_view needle) const;
    int count(std::string_view prefix) const;
};

// Shows only the first and last two characters of a secret.
std::string mask(std::string_view secret);

}  // namespace fz::platform
