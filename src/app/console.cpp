// Console commands and control paths.
#include "app/console.h"

#include <charconv>
#include <chrono>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <regex>
#include <thread>

#include "app/away_command.h"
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
json color_json(ui::Color c) { return json::array({number(c.r), number(c.g), number(c.b), number(c.a)}); }

size_t parse_index(const std::string& s, const std::string& path) {
    size_t v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || r.ec != std::errc{} || r.ptr != s.data() + s.size())
        throw std::invalid_argument("bad index in path " + path);
    return v;
}
}  // namespace

json dump_node(const ui::Node& n) {
    json o;
    json kinds = json::array();
    if (n.button) kinds.push_back("button");
    if (n.image) kinds.push_back("image");
    if (n.label) kinds.push_back("text");
    if (n.group) kinds.push_back("panel");
    if (n.container) kinds.push_back("container");
    o["kinds"] = kinds;
    o["active"] = n.active_in_hierarchy();
    o["alpha"] = number(n.alpha());
    o["interactable"] = n.group ? n.group->interactable : true;
    o["blocks"] = n.group ? n.group->blocks : true;
    o["x"] = number(n.pos.x);
    o["y"] = number(n.pos.y);
    o["sx"] = number(n.scale.x);
    o["sy"] = number(n.scale.y);
    if (n.label) {
        o["text"] = n.label->text;
        o["color"] = color_json(n.label->color);
    } else if (n.image) {
        o["color"] = color_json(n.image->color);
    }
    json kids = json::array();
    for (auto& c : n.children()) kids.push_back(dump_node(*c));
    o["children"] = kids;
    return o;
}

ui::Node* Console::resolve(const std::string& path) const {
    static const std::regex head(R"(^(but|image|text|box)\[(\d+)\])");
    static const std::regex step(R"(^/(button|image|text)\[(\d+)\])");
    std::smatch m;
    if (!std::regex_search(path, m, head)) throw std::invalid_argument("malformed path: " + path);
    const std::vector<ui::Node*>* arr = nullptr;
    std::string kind = m[1];
    if (kind == "but") arr = &layout_.arry_but;
    else if (kind == "image") arr = &layout_.arry_image;
    else if (kind == "text") arr = &layout_.arry_text;
    else arr = &layout_.funqin_sz;
    size_t i = parse_index(m[2], path);
    if (i >= arr->size()) throw std::invalid_argument("index outside the array: " + path);
    ui::Node* n = (*arr)[i];
    std::string rest = m.suffix();
    while (!rest.empty()) {
        if (!std::regex_search(rest, m, step)) throw std::invalid_argument("malformed path: " + path);
        std::string k = m[1];
        auto list = n->find_all(k == "button" ? ui::Kind::button
                                : k == "image" ? ui::Kind::image
                                               : ui::Kind::label);
        size_t j = parse_index(m[2], path);
        if (j >= list.size()) throw std::invalid_argument("index outside the list: " + path);
        n = list[j];
        rest = m.suffix();
    }
    return n;
}

std::string Console::exec(const std::string& cmd, const std::string& arg) {
    auto need_arg = [&] {
        if (arg.empty()) throw std::invalid_argument(cmd + " needs an argument");
    };
    if (cmd == "tick") {
        need_arg();
        size_t n = parse_index(arg, arg);
        for (size_t i = 0; i < n; ++i) host_.tick();
        return "ok";
    }
    if (cmd == "click") {
        need_arg();
        return host_.press(resolve(arg)) ? "ok" : "ignored";
    }
    if (cmd == "text") {
        need_arg();
        ui::Node* n = resolve(arg);
        if (!n->label) throw std::invalid_argument("not a text label: " + arg);
        return json(n->label->text).dump();
    }
    if (cmd == "alpha") {
        need_arg();
        return number(resolve(arg)->alpha()).dump();
    }
    if (cmd == "active") {
        need_arg();
        return resolve(arg)->active_in_hierarchy() ? "true" : "false";
    }
    if (cmd == "messages") {
        json arr = json::array();
        for (ui::Node* m : globe::texts_list) {
            if (m->alpha() != 1.0f) continue;
            auto labels = m->labels();
            arr.push_back(labels.size() > 1 ? labels[1]->label->text : std::string());
        }
        return arr.dump();
    }
    if (cmd == "record") return to_json(globe::cundang_data).dump();
    if (cmd == "dump") {
        need_arg();
        return dump_node(*resolve(arg)).dump();
    }
    if (cmd == "settle") {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            host_.drain_delivered();
            if (host_.pending_requests() == 0) break;
            if (std::chrono::steady_clock::now() > until) return "error: timeout";
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        host_.tick();
        return "ok";
    }
    if (cmd == "away") {
        need_arg();
        return away_command(arg);
    }
    if (cmd == "quit") {
        quit_ = true;
        return "ok";
    }
    throw std::invalid_argument("unknown command: " + cmd);
}

std::optional<std::string> Console::run(const std::string& raw) {
    std::string line = raw;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    size_t b = line.find_first_not_of(" \t");
    if (b == std::string::npos || line[b] == '#') return std::nullopt;
    line = line.substr(b);
    size_t sp = line.find_first_of(" \t");
    std::string cmd = line.substr(0, sp);
    std::string arg;
    if (sp != std::string::npos) {
        arg = line.substr(sp);
        arg = arg.substr(arg.find_first_not_of(" \t"));
    }
    std::string reply;
    try {
        reply = exec(cmd, arg);
    } catch (const std::exception& e) {
        reply = std::string("error: ") + e.what();
    }
    // Time away that start-up armed is played between commands, never inside one's reply.
    platform::Host::guard("time away", [] { offline::service(-1); });
    return reply;
}

void Console::run_all(std::istream& in, std::ostream& out) {
    std::string line;
    // The game may ask to be closed (a failed platform login); headless, that ends the input.
    while (!quit_ && !host_.device().quit_requested && std::getline(in, line)) {
        if (auto reply = run(line)) out << *reply << '\n' << std::flush;
    }
}

}  // namespace fz::app
