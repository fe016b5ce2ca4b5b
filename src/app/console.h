// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The headless console: one command a line, one reply a line.
#pragma once

#include <iosfwd>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/settings.h"
#include "layout/keyboard.h"
#include "platform/host.h"
#include "screen/zhuye.h"

namespace fz::app {

class Console {
  public:
    // `settings`: the screen's size and font that `boxes` measures with (none: the defaults).
    Console(platform::Host& host, const ScreenLayout& layout, const Settings* settings = nullptr)
        : host_(host), layout_(layout), settings_(settings) {}
    // Runs one command line; gives the reply line, or nothing for skipped lines. Sets
    // quit() on "quit".
    std::optional<std::string> run(const std::string& line);
    // The longest command line: a longer one is answered with one error and skipped.
    static constexpr size_t kMaxLineBytes = size_t{1} << 20;
    // Reads commands until end of input or "quit".
    void run_all(std::istream& in, std::ostream& out);
    bool quit() const { return quit_; }

    // The control a path names; throws std::invalid_argument with the reason.
    ui::Node* resolve(const std::string& path) const;

  private:
    std::string exec(const std::string& cmd, const std::vector<std::string>& args);
    // The commands, each handed its word (empty for those that take none).
    std::string tick(const std::string& arg);
    std::string click(const std::string& arg);
    std::string text(const std::string& arg);
    std::string alpha(const std::string& arg);
    std::string active(const std::string& arg);
    std::string messages(const std::string&);
    std::string record(const std::string&);
    std::string dump(const std::string& arg);
    std::string settle(const std::string&);
    std::string away(const std::string& arg);
    std::string achievements(const std::string&);
    std::string boxes(const std::string&);
    std::string reckon(const std::string& arg);
    std::string key(const std::string& arg);
    std::string quit_command(const std::string&);
    platform::Host& host_;
    ScreenLayout layout_;
    const Settings* settings_;  // outlives the console
    // The window's keyboard, made by the first `key`: until then the screen holds nothing
    // of it (its focus ring is a control of its own).
    std::unique_ptr<layout::Keyboard> keys_;
    bool quit_ = false;
};

// A float in its shortest exact form, as a JSON number.
nlohmann::ordered_json number(float v);
// The control and everything under it as one JSON object.
nlohmann::ordered_json dump_node(const ui::Node& n);

}  // namespace fz::app
