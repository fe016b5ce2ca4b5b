// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Log sinks: standard error, an optional file, and test captures.
#include "platform/log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace fz::platform {

namespace {
// Formats each message into one tagged line, then hands it under a single lock to standard error,
// the optional file and the live captures. While a fold is open, repeated warnings and errors stop
// at a table of counts instead, and the end of the last fold writes those counts out. The lock
// guards all the state below, and write_line relies on its caller holding it.
std::mutex g_mutex;
FILE* g_file = nullptr;
bool g_quiet = false;
std::vector<LogCapture*> g_captures;

// Lines written under the folds now open, with how often each came again since. Bounded:
// past that many distinct lines, new ones are written without being tracked.
constexpr size_t kFoldLines = 256;
int g_folds = 0;
// Keyed by the whole line, level tag included; 0 means written once and not repeated.
std::map<std::string, size_t> g_seen;
// The map sorts by text, so this keeps the order of first writing for the summaries.
std::vector<std::string> g_seen_order;

const char* name_of(LogLevel l) {
    switch (l) {
        case LogLevel::debug:
            return "debug";
        case LogLevel::info:
            return "info";
        case LogLevel::warning:
            return "warning";
        case LogLevel::error:
            return "error";
    }
    return "info";
}

// Under the lock.
void write_line(const std::string& line) {
    if (!g_quiet) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
        std::fflush(stderr);
    }
    if (g_file) {
        std::fwrite(line.data(), 1, line.size(), g_file);
        std::fputc('\n', g_file);
        std::fflush(g_file);
    }
    // Captures receive the line even when standard error is quiet.
    for (auto* c : g_captures) c->lines.push_back(line);
}
}  // namespace

void log_line(LogLevel level, std::string_view text) {
    std::string line = fmt::format("[{}] {}", name_of(level), text);
    std::lock_guard lock(g_mutex);
    if (g_folds > 0 && level != LogLevel::info && level != LogLevel::debug) {
        if (auto it = g_seen.find(line); it != g_seen.end()) {
            ++it->second;
            return;
        }
        if (g_seen.size() < kFoldLines) {
            g_seen.emplace(line, 0);
            g_seen_order.push_back(line);
        }
    }
    write_line(line);
}

RepeatFold::RepeatFold() {
    std::lock_guard lock(g_mutex);
    ++g_folds;
}

RepeatFold::~RepeatFold() {
    std::lock_guard lock(g_mutex);
    // Folds nest: with two open, the first to end takes the count from 2 to 1 and leaves the table
    // alone.
    if (--g_folds > 0) return;
    for (auto& line : g_seen_order) {
        size_t n = g_seen[line];
        // A line logged three times holds 2 here. The summary goes straight to write_line, as
        // log_line would take the held lock again.
        if (n > 0)
            write_line(fmt::format("{} (repeated {} more time{})", line, n, n == 1 ? "" : "s"));
    }
    g_seen.clear();
    g_seen_order.clear();
}

void log_to_file(const std::string& path) {
    std::lock_guard lock(g_mutex);
    if (g_file) std::fclose(g_file);
    // If the open fails this is null, and file output is simply off.
    g_file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void log_quiet(bool quiet) {
    std::lock_guard lock(g_mutex);
    g_quiet = quiet;
}

LogCapture::LogCapture() {
    std::lock_guard lock(g_mutex);
    g_captures.push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(g_mutex);
    std::erase(g_captures, this);
}

bool LogCapture::contains(std::string_view needle) const {
    for (auto& l : lines)
        if (l.find(needle) != std::string::npos) return true;
    return false;
}

int LogCapture::count(std::string_view prefix) const {
    int n = 0;
    for (auto& l : lines)
        if (l.starts_with(prefix)) ++n;
    return n;
}

std::string mask(std::string_view s) {
    // Two characters from each end would reveal a text this short whole; "abcdef" becomes
    // "ab**ef".
    if (s.size() <= 4) return std::string(s.size(), '*');
    return std::string(s.substr(0, 2)) + std::string(s.size() - 4, '*') +
           std::string(s.substr(s.size() - 2));
}

}  // namespace fz::platform
