// Log sinks: standard error, an optional file, and test captures.
#include "platform/log.h"

#include <cstdio>
#include <mutex>

namespace fz::platform {

namespace {
std::mutex g_mutex;
FILE* g_file = nullptr;
bool g_quiet = false;
std::vector<LogCapture*> g_captures;

const char* name_of(LogLevel l) {
    switch (l) {
        case LogLevel::info: return "info";
        case LogLevel::warning: return "warning";
        case LogLevel::error: return "error";
    }
    return "info";
}
}  // namespace

void log_line(LogLevel level, std::string_view text) {
    std::string line = fmt::format("[{}] {}", name_of(level), text);
    std::lock_guard lock(g_mutex);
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
    for (auto* c : g_captures) c->lines.push_back(line);
}

void log_to_file(const std::string& path) {
    std::lock_guard lock(g_mutex);
    if (g_file) std::fclose(g_file);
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
    if (s.size() <= 4) return std::string(s.size(), '*');
    return std::string(s.substr(0, 2)) + std::string(s.size() - 4, '*') +
           std::string(s.substr(s.size() - 2));
}

}  // namespace fz::platform
