// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Console commands and control paths.
#include "app/console.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <initializer_list>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string_view>
#include <thread>

#include "app/achievements_command.h"
#include "app/away_command.h"
#include "app/boxes_command.h"
#include "app/reckon_command.h"
#include "platform/cipher.h"
#include "screen/offline.h"
#include "state/dang.h"
#include "state/globe.h"
#include "state/numtext.h"

namespace fz::app {

using json = nlohmann::ordered_json;

json number(float v) {
    if (v == static_cast<float>(static_cast<int64_t>(v)) && std::abs(v) < 1e15f)
        return static_cast<int64_t>(v);
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::stod(std::string(buf, r.ptr));
}

namespace {
// A word as an error names it: a runaway one is cut short, so the reply stays one
// readable line.
std::string shown(std::string_view word) {
    constexpr size_t kMax = 80;
    if (word.size() <= kMax) return std::string(word);
    return std::string(word.substr(0, kMax)) + "...";
}

json color_json(ui::Color c) {
    return json::array({number(c.r), number(c.g), number(c.b), number(c.a)});
}

// More ticks than this in one command is a typing slip, not a plan: a billion ticks is
// over seven months of game time and hours of wall clock.
constexpr uint64_t kMaxTicks = 1'000'000'000;

uint64_t parse_ticks(const std::string& s) {
    uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') throw std::invalid_argument("bad tick count: " + shown(s));
        v = v * 10 + static_cast<uint64_t>(c - '0');
        if (v > kMaxTicks) throw std::invalid_argument("tick count above 1000000000: " + shown(s));
    }
    return v;
}
}  // namespace

json dump_node(const ui::Node& n) {
    json o;
    json kinds = json::array();
    if (n.button) kinds.push_back("button");
    if (n.image()) kinds.push_back("image");
    if (n.label()) kinds.push_back("text");
    if (n.group()) kinds.push_back("panel");
    if (n.container) kinds.push_back("container");
    o["kinds"] = kinds;
    o["active"] = n.active_in_hierarchy();
    o["alpha"] = number(n.alpha());
    o["interactable"] = n.group() ? n.group()->interactable : true;
    o["blocks"] = n.group() ? n.group()->blocks : true;
    o["x"] = number(n.pos().x);
    o["y"] = number(n.pos().y);
    o["sx"] = number(n.scale().x);
    o["sy"] = number(n.scale().y);
    if (n.label()) {
        o["text"] = n.label()->text;
        o["color"] = color_json(n.label()->color);
    } else if (n.image()) {
        o["color"] = color_json(n.image()->color);
    }
    json kids = json::array();
    for (auto& c : n.children()) kids.push_back(dump_node(*c));
    o["children"] = kids;
    return o;
}

namespace {
// Reads the "[digits]" at `at`: no sign, no blanks. The index must name one of `count`
// entries; a longer run of digits is refused as soon as it passes that, so no index can
// overflow or cost more than its own length.
size_t read_index(std::string_view path, size_t& at, size_t count, const char* outside) {
    if (at >= path.size() || path[at] != '[')
        throw std::invalid_argument("malformed path: " + shown(path));
    size_t i = ++at;
    size_t v = 0;
    bool beyond = false;
    while (i < path.size() && path[i] >= '0' && path[i] <= '9') {
        if (!beyond) {
            v = v * 10 + static_cast<size_t>(path[i] - '0');
            beyond = v >= count;
        }
        ++i;
    }
    if (i == at || i >= path.size() || path[i] != ']')
        throw std::invalid_argument("malformed path: " + shown(path));
    if (beyond) throw std::invalid_argument(std::string(outside) + shown(path));
    at = i + 1;
    return v;
}

// The word at `at` if it is one of `words`, moving past it.
int read_word(std::string_view path, size_t& at, std::initializer_list<std::string_view> words) {
    int k = 0;
    for (std::string_view w : words) {
        if (path.substr(at, w.size()) == w) {
            at += w.size();
            return k;
        }
        ++k;
    }
    throw std::invalid_argument("malformed path: " + shown(path));
}

bool of_kind(const ui::Node& n, ui::Kind kind) {
    return (kind == ui::Kind::button && n.button) || (kind == ui::Kind::image && n.image()) ||
           (kind == ui::Kind::label && n.label());
}

// Entry `index` of the controls of `kind` on and under `n`, in the order of find_all, found
// without listing the rest: a step into the control itself costs nothing however long the
// path. Counts down `index` as it goes; none when the subtree holds too few.
ui::Node* nth_of_kind(ui::Node& n, ui::Kind kind, size_t& index) {
    if (of_kind(n, kind)) {
        if (index == 0) return &n;
        --index;
    }
    for (auto& c : n.children())
        if (ui::Node* found = nth_of_kind(*c, kind, index)) return found;
    return nullptr;
}
}  // namespace

ui::Node* Console::resolve(const std::string& text) const {
    std::string_view path = text;
    size_t at = 0;
    const std::vector<ui::Node*>* arrays[] = {&zhuye::arry_but, &zhuye::arry_image,
                                              &zhuye::arry_text, &zhuye::funqin_sz};
    const auto& arr = *arrays[read_word(path, at, {"but", "image", "text", "box"})];
    ui::Node* n = arr[read_index(path, at, arr.size(), "index outside the array: ")];
    constexpr ui::Kind kinds[] = {ui::Kind::button, ui::Kind::image, ui::Kind::label};
    while (at < path.size()) {
        if (path[at] != '/') throw std::invalid_argument("malformed path: " + shown(text));
        ++at;
        ui::Kind kind = kinds[read_word(path, at, {"button", "image", "text"})];
        // No list holds more entries than there are controls alive.
        size_t j =
            read_index(path, at, static_cast<size_t>(ui::live_nodes()), "index outside the list: ");
        ui::Node* next = nth_of_kind(*n, kind, j);
        if (!next) throw std::invalid_argument("index outside the list: " + shown(text));
        n = next;
    }
    return n;
}

std::string Console::exec(const std::string& cmd, const std::vector<std::string>& args) {
    using Handler = std::string (Console::*)(const std::string& arg);
    // Each command with the number of words it takes.
    static constexpr struct {
        std::string_view name;
        size_t words;
        Handler run;
    } kCommands[] = {
        {"tick", 1, &Console::tick},
        {"click", 1, &Console::click},
        {"text", 1, &Console::text},
        {"alpha", 1, &Console::alpha},
        {"active", 1, &Console::active},
        {"messages", 0, &Console::messages},
        {"record", 0, &Console::record},
        {"dump", 1, &Console::dump},
        {"settle", 0, &Console::settle},
        {"away", 1, &Console::away},
        {"achievements", 0, &Console::achievements},
        {"boxes", 0, &Console::boxes},
        {"reckon", 1, &Console::reckon},
        {"key", 1, &Console::key},
        {"quit", 0, &Console::quit_command},
    };
    for (const auto& c : kCommands) {
        if (c.name != cmd) continue;
        // Every command takes a fixed number of words; a stray one is a mistake worth saying.
        if (args.size() < c.words) throw std::invalid_argument(shown(cmd) + " needs an argument");
        if (args.size() > c.words)
            throw std::invalid_argument("unexpected words after " + cmd + ": " +
                                        shown(args[c.words]));
        return (this->*c.run)(args.empty() ? std::string() : args[0]);
    }
    throw std::invalid_argument("unknown command: " + shown(cmd));
}

std::string Console::tick(const std::string& arg) {
    uint64_t n = parse_ticks(arg);
    // Every tick is looked at, as a window drawing each one would.
    for (uint64_t i = 0; i < n; ++i) {
        host_.tick();
        host_.look();
    }
    return "ok";
}

std::string Console::click(const std::string& arg) {
    return host_.press(resolve(arg)) ? "ok" : "ignored";
}

std::string Console::text(const std::string& arg) {
    ui::Node* n = resolve(arg);
    if (!n->label()) throw std::invalid_argument("not a text label: " + shown(arg));
    return json(n->label()->text).dump();
}

std::string Console::alpha(const std::string& arg) {
    return number(resolve(arg)->alpha()).dump();
}

std::string Console::active(const std::string& arg) {
    return resolve(arg)->active_in_hierarchy() ? "true" : "false";
}

std::string Console::messages(const std::string&) {
    json arr = json::array();
    for (ui::Node* m : globe::texts_list) {
        if (m->alpha() != 1.0f) continue;
        auto labels = m->labels();
        arr.push_back(labels.size() > 1 ? labels[1]->label()->text : std::string());
    }
    return arr.dump();
}

std::string Console::record(const std::string&) {
    return to_json(globe::cundang_data).dump();
}

std::string Console::dump(const std::string& arg) {
    return dump_node(*resolve(arg)).dump();
}

std::string Console::settle(const std::string&) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        host_.drain_delivered();
        if (host_.pending_requests() == 0) break;
        if (std::chrono::steady_clock::now() > until) return "error: timeout";
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    host_.tick();
    host_.look();
    return "ok";
}

std::string Console::away(const std::string& arg) {
    return away_command(arg);
}

std::string Console::achievements(const std::string&) {
    return achievements_command();
}

std::string Console::boxes(const std::string&) {
    static const Settings kDefaults;
    return boxes_reply(host_, settings_ ? *settings_ : kDefaults);
}

std::string Console::reckon(const std::string& arg) {
    return reckon_command(arg);
}

std::string Console::key(const std::string& arg) {
    using layout::Key;
    static const std::pair<const char*, Key> kNames[] = {
        {"Tab", Key::tab},     {"Shift+Tab", Key::back_tab}, {"Enter", Key::enter},
        {"Space", Key::enter}, {"Escape", Key::escape},      {"Up", Key::up},
        {"Down", Key::down},   {"Left", Key::left},          {"Right", Key::right},
    };
    Key key = Key::letter;
    char letter = 0;
    if (arg.size() == 1 && arg[0] >= 'A' && arg[0] <= 'Z') {
        letter = static_cast<char>(arg[0] - 'A' + 'a');
    } else {
        auto it = std::find_if(std::begin(kNames), std::end(kNames),
                               [&](const auto& n) { return arg == n.first; });
        if (it == std::end(kNames)) throw std::invalid_argument("unknown key: " + shown(arg));
        key = it->second;
    }
    if (!keys_) keys_ = std::make_unique<layout::Keyboard>(host_, layout_);
    keys_->press(key, letter);
    return "ok";
}

std::string Console::quit_command(const std::string&) {
    quit_ = true;
    return "ok";
}

std::optional<std::string> Console::run(const std::string& line) {
    std::vector<std::string> words;
    for (size_t at = 0;;) {
        size_t b = line.find_first_not_of(" \t\r", at);
        if (b == std::string::npos) break;
        size_t e = line.find_first_of(" \t\r", b);
        words.push_back(line.substr(b, e == std::string::npos ? std::string::npos : e - b));
        if (e == std::string::npos) break;
        at = e;
    }
    if (words.empty() || words[0].starts_with('#')) return std::nullopt;
    std::string cmd = std::move(words[0]);
    words.erase(words.begin());
    std::string reply;
    try {
        reply = exec(cmd, words);
    } catch (const std::exception& e) {
        // The reason may quote the line: kept on one line and in UTF-8, whatever came.
        reply = "error: " + platform::escape_text(e.what());
    }
    // Time away that start-up armed is played between commands, never inside one's reply.
    platform::Host::guard("time away", [] { Offline::service(-1); });
    return reply;
}

namespace {
enum class Got { line, too_long, end };

// One line of input, without its newline; a line longer than kMaxLineBytes is read to its
// end without being kept, so memory stays flat whatever arrives.
Got read_line(std::istream& in, std::string& line) {
    line.clear();
    bool any = false;
    bool too_long = false;
    char buf[1 << 16];
    for (;;) {
        in.getline(buf, sizeof buf);
        auto n = static_cast<size_t>(in.gcount());
        if (in.bad() || (n == 0 && !in.eof())) return Got::end;
        any = any || n > 0;
        // Failed without the end of input: the buffer filled before the line ended.
        const bool more = in.fail() && !in.eof() && n == sizeof buf - 1;
        const size_t kept = more || in.eof() ? n : n - 1;  // less the newline
        if (!too_long && line.size() + kept > Console::kMaxLineBytes) {
            too_long = true;
            std::string().swap(line);
        }
        if (!too_long) line.append(buf, kept);
        if (more) {
            in.clear();
            continue;
        }
        if (!any) return Got::end;
        return too_long ? Got::too_long : Got::line;
    }
}
}  // namespace

void Console::run_all(std::istream& in, std::ostream& out) {
    std::string line;
    // The game may ask to be closed (a failed platform login); headless, that ends the input.
    while (!quit_ && !host_.device().quit_requested) {
        Got got = read_line(in, line);
        if (got == Got::end) break;
        if (got == Got::too_long) {
            out << "error: line longer than 1 MiB, skipped" << '\n' << std::flush;
            continue;
        }
        if (auto reply = run(line)) out << *reply << '\n' << std::flush;
    }
}

}  // namespace fz::app
