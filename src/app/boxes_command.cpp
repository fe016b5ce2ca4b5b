// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// `boxes`: the renderer lays the frame out at the screen's size and says what it drew; this
// names each drawn part (a floating number, a card's name plate, a panel, ...) and the path
// the console reaches it by.
#include "app/boxes_command.h"

#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <vector>

#include "app/console.h"
#include "app/front.h"
#include "battle/card.h"
#include "layout/layout.h"
#include "state/panel_children.h"
#include "state/slots.h"
#include "widgets/floating_text.h"

namespace fz::app {

namespace {
using json = nlohmann::ordered_json;
using ui::Node;

// The parts of every fighter card that the reply names.
std::unordered_map<const Node*, const char*> card_parts() {
    std::unordered_map<const Node*, const char*> parts;
    std::vector<Node*> cards = zhuye::arry_image.at(+image::monster_row)->buttons();
    cards.push_back(zhuye::arry_but.at(+but::hero));
    for (Node* c : cards) {
        if (!c->get<battle>()) continue;
        parts[c] = "card";
        parts[image_of(c, card_image::bar_track)] = "hp_bar";  // the whole track
        parts[image_of(c, card_image::portrait)] = "portrait";
        parts[image_of(c, card_image::name_plate)] = "name_plate";
        parts[image_of(c, card_image::level_badge)] = "level_badge";
        parts[text_of(c, card_text::hp)] = "hp_line";
    }
    return parts;
}

// The floating label a node floats with (itself or an ancestor), if any.
const Node* floating_root(const Node* n) {
    for (; n; n = n->parent())
        if (n->label() && n->get<text_dis>()) return n;
    return nullptr;
}

bool holds_text(const Node& n) {
    for (const auto& c : n.children())
        if (c->active_self() && (c->label() || holds_text(*c))) return true;
    return false;
}

// A panel: a backdrop laid straight on a layer of the screen (or a layer's card), not the
// shade of the whole screen; and every row a panel holds, a key or an entry of a list or
// grid with its texts on it, which is the panel those texts must keep to.
bool is_panel(const Node& n, const Node& root) {
    if (!n.parent()) return false;
    bool whole = n.w() >= layout::kDesignW && n.h() >= layout::kDesignH;
    if (whole) return false;
    if (n.button) return holds_text(n);
    const Node* p = n.parent();
    return p == &root || p->parent() == &root;
}

// Paths of the drawn controls: from the nearest slot on or above each, one step down by
// its kind's index (controls of that kind on and under the slot, depth first, the slot
// itself first, inactive ones included), as the console's paths count.
class Paths {
  public:
    explicit Paths(const std::unordered_map<const Node*, ui::Kind>& wanted) : wanted_(wanted) {
        const std::pair<const char*, const std::vector<Node*>*> arrays[] = {
            {"but", &zhuye::arry_but},
            {"image", &zhuye::arry_image},
            {"text", &zhuye::arry_text},
            {"box", &zhuye::funqin_sz}};
        for (auto [name, arr] : arrays)
            for (size_t i = 0; i < arr->size(); ++i)
                slots_.emplace((*arr)[i], std::string(name) + "[" + std::to_string(i) + "]");
    }
    void walk(const Node& n) {
        auto slot = slots_.find(&n);
        if (slot != slots_.end()) open_.push_back(Open{&slot->second, {0, 0, 0}});
        auto want = wanted_.find(&n);
        if (want != wanted_.end() && !open_.empty()) {
            const Open& near = open_.back();
            if (slot != slots_.end()) {
                found_[&n] = slot->second;
            } else {
                static const char* kStep[3] = {"button", "image", "text"};
                size_t k = static_cast<size_t>(want->second);
                found_[&n] = *near.slot + "/" + kStep[k] + "[" + std::to_string(near.seen[k]) + "]";
            }
        }
        for (Open& o : open_) {
            if (n.button) ++o.seen[0];
            if (n.image()) ++o.seen[1];
            if (n.label()) ++o.seen[2];
        }
        for (auto& c : n.children()) walk(*c);
        if (slot != slots_.end()) open_.pop_back();
    }
    json of(const Node* n) const {
        auto it = found_.find(n);
        return it == found_.end() ? json(nullptr) : json(it->second);
    }

  private:
    struct Open {
        const std::string* slot;
        std::array<size_t, 3> seen;
    };
    const std::unordered_map<const Node*, ui::Kind>& wanted_;
    std::unordered_map<const Node*, std::string> slots_;
    std::vector<Open> open_;
    std::unordered_map<const Node*, std::string> found_;
};

json pixels(float v) {
    return number(std::round(v * 100) / 100);
}
}  // namespace

std::string boxes_reply(platform::Host& host, const Settings& settings) {
    std::vector<front::DrawnPart> drawn;
    front::measure_screen(host, settings.screen_w, settings.screen_h, settings, drawn);
    const Node& root = host.root();
    const Node* messages = zhuye::funqin_sz.at(+box::messages);
    auto parts = card_parts();

    struct Entry {
        const front::DrawnPart* part;
        const char* kind;
    };
    std::vector<Entry> entries;
    std::unordered_map<const Node*, ui::Kind> wanted;
    for (const front::DrawnPart& d : drawn) {
        const char* kind = nullptr;
        auto part = parts.find(d.node);
        if (d.text) {
            if (const Node* f = floating_root(d.node))
                kind = f->parent() == messages ? "message" : "number";
            else if (part != parts.end())
                kind = part->second;
            else
                kind = "label";
        } else if (part != parts.end()) {
            kind = part->second;
        } else if (is_panel(*d.node, root) && !floating_root(d.node)) {
            kind = "panel";
        }
        if (!kind) continue;
        entries.push_back(Entry{&d, kind});
        wanted[d.node] =
            d.text ? ui::Kind::label : (d.node->button ? ui::Kind::button : ui::Kind::image);
    }
    Paths paths(wanted);
    paths.walk(root);

    json out = json::array();
    for (const Entry& e : entries) {
        const front::DrawnPart& d = *e.part;
        json o;
        o["kind"] = e.kind;
        o["path"] = paths.of(d.node);
        o["text"] = d.text ? json(d.node->label()->text) : json(nullptr);
        o["x"] = pixels(d.x);
        o["y"] = pixels(d.y);
        o["w"] = pixels(d.w);
        o["h"] = pixels(d.h);
        o["px"] = d.text ? json(d.px) : json(nullptr);
        out.push_back(std::move(o));
    }
    return out.dump();
}

}  // namespace fz::app
