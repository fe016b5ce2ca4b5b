// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The placing of a fight's numbers, tick by tick and as each is shown.
#include "layout/number_stacks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "battle/battle.h"
#include "battle/card.h"
#include "state/fight_number.h"
#include "state/numtext.h"
#include "state/panel_children.h"
#include "widgets/floating_text.h"

namespace fz::layout {

namespace {
using ui::Node;

constexpr float kRise = 0.6f;  // units a tick a number rises on its own
constexpr float kGap = 3;      // between two lines, and from a card's parts
constexpr float kEdge = 8;     // kept from the battle panel's edge
constexpr size_t kMostPerCard = 3;

using Frame = NumberStacks::Frame;
using Box = NumberStacks::Box;
using Region = NumberStacks::Region;

// One level down: the frame of c's children, from the frame c stands in.
inline Frame step(Frame f, const Node* c) {
    f.x += c->pos().x * f.sx;
    f.y += c->pos().y * f.sy;
    f.sx *= c->scale().x;
    f.sy *= c->scale().y;
    return f;
}

// The frame of n's children in the frame of `top`'s children, starting from top's own
// (`base`). The screen is a few levels deep: the chain fits on the stack, no allocation a
// call. Walked top-down, so a part's frame found from its card's is the very one found from
// the panel.
[[gnu::noinline]] Frame frame_far(const Node* n, const Node* top, Frame base) {
    std::array<const Node*, 64> chain;
    size_t depth = 0;
    for (const Node* p = n; p && p != top; p = p->parent()) {
        if (depth == chain.size()) throw std::logic_error("a number's place is nested too deep");
        chain[depth++] = p;
    }
    Frame f = base;
    for (size_t i = depth; i-- > 0;) f = step(f, chain[i]);
    return f;
}

// Most parts are a card's own children: one step, in line.
inline Frame frame_below(const Node* n, const Node* top, Frame base = {}) {
    return n->parent() == top ? step(base, n) : frame_far(n, top, base);
}

// How much of n shows, from n up to `upto` (not included): 0 when one of them is off.
float shade(const Node* n, const Node* upto) {
    float a = 1;
    for (; n != upto; n = n->parent()) {
        if (!n->active_self()) return 0;
        if (n->group()) a *= n->group()->alpha;
    }
    return a;
}

Box box_of(const Node* n, Frame f) {
    float hw = n->w() * std::abs(f.sx) / 2, hh = n->h() * std::abs(f.sy) / 2;
    return {f.x - hw, f.y - hh, f.x + hw, f.y + hh};
}

bool is_shown(const Node& e) {
    return e.label() && e.active_self() && e.group() && e.group()->alpha == 1.0f;
}

void hide(Node* e) {
    e->edit_group()->alpha = 0;
    e->edit_group()->interactable = false;
    e->edit_group()->blocks = false;
    if (auto* td = e->get<text_dis>()) td->jc = 0;
}

}  // namespace

const char* float_mode_caption(FloatMode m) {
    switch (m) {
        case FloatMode::brief:
            return "飘字:精简";
        case FloatMode::none:
            return "飘字:关";
        case FloatMode::all:
            break;
    }
    return "飘字:全部";
}

const char* float_mode_word(FloatMode m) {
    return m == FloatMode::brief ? "brief" : m == FloatMode::none ? "none" : "all";
}

FloatMode float_mode_from_word(const std::string& word) {
    if (word == "brief") return FloatMode::brief;
    if (word == "none") return FloatMode::none;
    return FloatMode::all;
}

float number_width(const std::string& text, float size) {
    // Latin letters and digits take at most 0.62 of the size, Chinese the whole size.
    float em = 0;
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            em += 0.62f;
            ++i;
        } else {
            em += 1.0f;
            i += c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        }
    }
    return em * size + size / 7 + 4;
}

float number_height(float size) {
    return 1.38f * size + size / 7 + 2;
}

NumberStacks::Seen& NumberStacks::seen(Node* entry, int jc) {
    auto [it, fresh] = seen_.try_emplace(entry);
    if (fresh || jc < it->second.jc) it->second = Seen{++serial_, jc, 0};
    it->second.jc = jc;
    return it->second;
}

bool keeps_number(FloatMode mode, const FightNumber& n, bool card_fallen) {
    const NumberKind kind = n.kind;
    if (is_reward(kind) || mode == FloatMode::all) return true;
    if (mode == FloatMode::none) return false;
    // Brief leaves out what changes nothing the card shows: its hit points are whole, so a
    // number under half a point ("-0反弹", "-0.1暴击" on a boss of millions) is noise there.
    if (f0(std::abs(shown_value(n))) == "0") return false;
    // Brief: the critical hits, and the blows that leave the card's fighter fallen (the
    // attacker's own losses to reflection are no killing blows).
    return kind == NumberKind::critical ||
           (card_fallen && (kind == NumberKind::damage || kind == NumberKind::true_damage));
}

float number_size(const FightNumber& n, float card_maxhp) {
    if (is_reward(n.kind)) return kSmallNumberSize;
    float v = std::abs(shown_value(n));
    return v < kSmallShare * card_maxhp ? kSmallNumberSize : kNumberSize;
}

void NumberStacks::shown(Node* entry) {
    const FightNumber* n = shown_number(*entry);
    if (!n) throw std::logic_error("a floating number carries no number: " + entry->name);
    float size = kSmallNumberSize;
    if (!is_reward(n->kind)) {
        const shuxing_obj& r = card_fighter(entry->parent()->parent())->p_shuxing;
        if (!keeps_number(mode, *n, to_f(r.hp) <= 0)) {
            hide(entry);
            seen_.erase(entry);
            return;
        }
        size = number_size(*n, to_f(r.maxhp));
    }
    entry->edit_label()->font_size = size;
    ++entry->edit_label()->version;
    seen_.erase(entry);  // shown anew: the newest of all; placed by the next look
}

std::vector<NumberStacks::CardParts>& NumberStacks::parts() {
    if (parts_of_ != cards) {
        parts_.clear();
        for (Node* card : cards)
            parts_.push_back(CardParts{card_anchor(card), card_hp_text(card),
                                       image_of(card, card_image::name_plate),
                                       image_of(card, card_image::level_badge), HpLine{}});
        parts_of_ = cards;
    }
    return parts_;
}

// What a card's hit-point line covers: it stands on its box's foot, on one line, or on two
// where it breaks after its '/'. The line's width is measured again only when its text or
// its size changed: hit points change far less often than numbers float.
NumberStacks::Box NumberStacks::hp_line(CardParts& p, Frame h) {
    const Node* hp = p.hp;
    const ui::Label& l = *hp->label();
    HpLine& c = p.line;
    float sy = std::abs(h.sy), box_w = hp->w() * std::abs(h.sx);
    if (!c.known || c.version != l.version || c.font_size != l.font_size ||
        c.min_size != l.min_size || c.sy != sy || c.box_w != box_w) {
        float size = l.font_size * sy;
        float wide = number_width(l.text, size);
        int lines = 1;
        if (wide > box_w) {
            size = std::max(l.min_size, 1.0f) * sy;
            wide = number_width(l.text, size);
            // Two lines, or one the window found room for: the bound holds both.
            if (wide > box_w) lines = 2;
        }
        c = HpLine{
            true, l.version, l.font_size,           l.min_size,
            sy,   box_w,     std::min(wide, box_w), static_cast<float>(lines) * 1.38f * size};
    }
    float foot = h.y - hp->h() * sy / 2;
    return {h.x - c.wide / 2, foot, h.x + c.wide / 2, foot + c.tall};
}

void NumberStacks::arrange() {
    if (!field) return;
    collect_numbers();
    if (items_.empty()) return;
    fence_cards();
    fence_notices();
    open_reward_column();
    // The newest first: it stands at the foot of its place, the older ones above it.
    std::sort(items_.begin(), items_.end(),
              [](const Item& a, const Item& b) { return a.s->serial > b.s->serial; });
    count_.assign(regions_.size(), 0);
    for (Item& it : items_) place(it);
}

// Every number now showing, with the stack it belongs to and the frame it is placed in.
void NumberStacks::collect_numbers() {
    items_.clear();
    std::vector<CardParts>& part = parts();
    // Each card is walked once: its frame, then its parts' from it.
    in_fight_.assign(cards.size(), 0);
    card_at_.resize(cards.size());
    // Cards side by side share their row: how much of it shows, and its frame, are found
    // once.
    const Node* row = nullptr;
    Frame row_at;
    float row_shade = 0;
    for (size_t k = 0; k < cards.size(); ++k) {
        Node* card = cards[k];
        if (card->parent() != row) {
            row = card->parent();
            row_shade = shade(row, nullptr);
            row_at = frame_below(row, field);
        }
        // A card out of the fight (the monsters in a boss fight) keeps no numbers.
        if (!(shade(card, row) * row_shade > 0)) continue;
        in_fight_[k] = 1;
        card_at_[k] = step(row_at, card);
        collect(part[k].anchor, k, frame_below(part[k].anchor, card, card_at_[k]));
    }
    for (Node* a : reward_anchors)
        if (a) collect(a, cards.size(), frame_below(a, field));
}

void NumberStacks::collect(Node* anchor, size_t stack, Frame at) {
    for (auto& c : anchor->children()) {
        Node* e = c.get();
        if (!is_shown(*e)) continue;
        auto* td = e->get<text_dis>();
        if (!td) continue;
        float size = e->label()->font_size;
        items_.push_back(Item{e, td, &seen(e, td->jc), stack, number_width(e->text(), size),
                              number_height(size), at});
    }
}

// No number lies on a card's name plate, level badge or hit points: wherever the cards
// stand now (a lunging card crosses its neighbours' middles). A card's own numbers stand
// above its hit points and below its level badge.
void NumberStacks::fence_cards() {
    std::vector<CardParts>& part = parts();
    regions_.assign(cards.size() + 1, Region{});
    placed_.clear();
    for (size_t k = 0; k < cards.size(); ++k) {
        if (!in_fight_[k]) continue;
        Node* card = cards[k];
        const Frame& f = card_at_[k];
        Box plate = box_of(part[k].plate, frame_below(part[k].plate, card, f));
        Box badge = box_of(part[k].badge, frame_below(part[k].badge, card, f));
        Box hp = hp_line(part[k], frame_below(part[k].hp, card, f));
        Region& r = regions_[k];
        r.cx = f.x;
        r.y0 = hp.y1 + kGap;
        r.y1 = badge.y0 - kGap;
        placed_.push_back(plate);
        placed_.push_back(badge);
        if (!part[k].hp->text().empty()) placed_.push_back(hp);
    }
}

// A banner or stamp that shows is kept clear like a card's parts: the numbers that would
// stand on it rise above it, or end early where no room is left there.
void NumberStacks::fence_notices() {
    for (const Node* n : notices)
        if (n && shade(n, field) > 0) placed_.push_back(box_of(n, frame_below(n, field)));
}

// The rewards' column: from its foot up to the battle panel's head.
void NumberStacks::open_reward_column() {
    Region& column = regions_.back();
    column.x0 = reward_x0;
    column.x1 = reward_x1;
    column.cx = (reward_x0 + reward_x1) / 2;
    column.y0 = reward_y0;
    column.y1 = field->h() / 2 - kEdge;
}

// A number stands centred in its place as far as the room allows, where it has risen to
// or where newer numbers pushed it, lifted above whatever it would cover; one that finds
// no room left ends early.
void NumberStacks::place(Item& it) {
    const Region& r = regions_[it.stack];
    bool in_column = it.stack == cards.size();
    const float fx0 = -field->w() / 2 + kEdge, fx1 = field->w() / 2 - kEdge;
    float lo = in_column ? r.x0 : fx0, hi = in_column ? r.x1 : fx1;
    float x = std::clamp(r.cx, lo + it.w / 2, std::max(lo + it.w / 2, hi - it.w / 2));
    float own = r.y0 + kRise * static_cast<float>(it.td->jc);
    float y = own + it.s->lift;
    for (bool moved = true; moved;) {
        moved = false;
        for (const Box& p : placed_)
            if (p.overlaps(x - it.w / 2, y, x + it.w / 2, y + it.h)) {
                y = p.y1 + kGap;
                moved = true;
            }
    }
    bool room = y + it.h <= r.y1 && (in_column || count_[it.stack] < kMostPerCard);
    if (!room) {
        hide(it.e);
        seen_.erase(it.e);
        return;
    }
    ++count_[it.stack];
    it.s->lift = y - own;
    placed_.push_back(Box{x - it.w / 2, y, x + it.w / 2, y + it.h});
    const Frame& a = it.at;
    it.e->edit_pos() = {(x - a.x) / a.sx, (y + it.h / 2 - a.y) / a.sy, 0};
}

}  // namespace fz::layout
