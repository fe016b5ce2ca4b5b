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
        battle* b = card_fighter(entry->parent()->parent());
        if (!keeps_number(mode, *n, b->hp_now() <= 0)) {
            hide(entry);
            seen_.erase(entry);
            return;
        }
        size = number_size(*n, b->maxhp_now());
    }
    entry->edit_label()->font_size = size;
    ++entry->edit_label()->version;
    seen_.erase(entry);  // shown anew: the newest of all; placed by the next look
}

namespace {
// The nodes from n up to `upto` (not included), whose own parts a frame or shade reads.
void chain(std::vector<const Node*>& out, const Node* n, const Node* upto) {
    for (; n && n != upto; n = n->parent()) out.push_back(n);
}
}  // namespace

std::vector<NumberStacks::CardParts>& NumberStacks::parts() {
    if (parts_of_ != cards || parts_field_ != field) {
        fences_due_ = true;
        parts_.clear();
        rows_.clear();
        for (Node* card : cards) {
            CardParts p;
            p.anchor = card_anchor(card);
            p.hp = card_hp_text(card);
            p.plate = image_of(card, card_image::name_plate);
            p.badge = image_of(card, card_image::level_badge);
            // A row's shade reaches the root, its frame the battle panel.
            const Node* row = card->parent();
            if (rows_.empty() || rows_.back().node != row) {
                rows_.emplace_back().node = row;
                chain(rows_.back().kept.reads, row, nullptr);
            }
            p.row = rows_.size() - 1;
            p.card_kept.reads = {card};
            for (const Node* n : {p.anchor, p.plate, p.badge, p.hp})
                chain(p.parts_kept.reads, n, card);
            parts_.push_back(std::move(p));
        }
        parts_of_ = cards;
        parts_field_ = field;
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
    const bool fresh = refence();
    if (fresh && still_quiet()) return;
    collect_numbers();
    if (items_.empty()) {
        quiet_at_ = ui::seal_changes();
        return;
    }
    quiet_at_ = 0;
    if (fences_due_) fence();
    fences_due_ = false;
    placed_.assign(fences_.begin(), fences_.end());
    open_reward_column();
    // The newest first: it stands at the foot of its place, the older ones above it.
    std::sort(items_.begin(), items_.end(),
              [](const Item& a, const Item& b) { return a.s->serial > b.s->serial; });
    count_.assign(regions_.size(), 0);
    for (Item& it : items_) place(it);
}

void NumberStacks::forget() {
    parts_of_.clear();
    parts_field_ = nullptr;
    notices_of_.clear();
    rewards_of_.clear();
    notice_fences_.clear();
    reward_frames_.clear();
    quiet_at_ = 0;
    fences_due_ = true;
    for (auto& [entry, s] : seen_) s.size = -1;
}

// What a card keeps clear, where it stands now (a lunging card crosses its neighbours'
// middles): its name plate, level badge and hit points, and the room between them for its
// numbers.
void NumberStacks::work_out(CardParts& p, const Node* card) {
    const Frame& f = p.at;
    p.anchor_at = frame_below(p.anchor, card, f);
    p.plate_box = box_of(p.plate, frame_below(p.plate, card, f));
    p.badge_box = box_of(p.badge, frame_below(p.badge, card, f));
    p.hp_box = hp_line(p, frame_below(p.hp, card, f));
    p.hp_shown = !p.hp->text().empty();
    p.region = Region{};
    p.region.cx = f.x;
    p.region.y0 = p.hp_box.y1 + kGap;
    p.region.y1 = p.badge_box.y0 - kGap;
}

bool NumberStacks::refence() {
    std::vector<CardParts>& part = parts();  // first: a new set of cards makes the rows anew
    refence_rows();
    refence_cards(part);
    refence_notices();
    if (due_.empty()) return true;
    // Whatever changes after this reading is newer than what was worked out.
    const uint64_t sealed = ui::seal_changes();
    for (Kept* k : due_) k->at = sealed;
    due_.clear();
    return false;
}

void NumberStacks::refence_rows() {
    for (Row& r : rows_) {
        r.moved = !r.kept.fresh();
        if (!r.moved) continue;
        r.shade = shade(r.node, nullptr);
        r.at = frame_below(r.node, field);
        due_.push_back(&r.kept);
    }
}

void NumberStacks::refence_cards(std::vector<CardParts>& part) {
    auto same = [](const Frame& a, const Frame& b) {
        return a.x == b.x && a.y == b.y && a.sx == b.sx && a.sy == b.sy;
    };
    for (size_t k = 0; k < cards.size(); ++k) {
        CardParts& p = part[k];
        const Node* card = cards[k];
        // What the card's own kept parts read lies under it: when nothing under it changed
        // (no number floats there), nothing of it did.
        const uint64_t kept_at = std::min(p.card_kept.at, p.parts_kept.at);
        if (!rows_[p.row].moved && kept_at != 0 && card->change_stamp() <= kept_at) continue;
        bool parts_due = !p.parts_kept.fresh();
        if (rows_[p.row].moved || !p.card_kept.fresh()) {
            const Row& r = rows_[p.row];
            // A card out of the fight (the monsters in a boss fight) keeps no numbers.
            bool in = shade(card, r.node) * r.shade > 0;
            Frame f = in ? step(r.at, card) : Frame{};
            parts_due = parts_due || in != p.in_fight || (in && !same(f, p.at));
            p.in_fight = in;
            p.at = f;
            due_.push_back(&p.card_kept);
        }
        if (!parts_due) continue;
        if (p.in_fight) work_out(p, card);
        due_.push_back(&p.parts_kept);
        fences_due_ = true;
    }
}

// Banners and stamps that show are kept clear like a card's parts.
void NumberStacks::refence_notices() {
    if (notices_of_ != notices || rewards_of_ != reward_anchors) {
        notices_of_ = notices;
        rewards_of_ = reward_anchors;
        notice_fences_.assign(notices.size(), NoticeFence{});
        reward_frames_.assign(reward_anchors.size(), AnchorFrame{});
        for (size_t i = 0; i < notices.size(); ++i)
            chain(notice_fences_[i].kept.reads, notices[i], field);
        for (size_t i = 0; i < reward_anchors.size(); ++i)
            chain(reward_frames_[i].kept.reads, reward_anchors[i], field);
    }
    for (size_t i = 0; i < notices.size(); ++i) {
        NoticeFence& f = notice_fences_[i];
        if (f.kept.fresh()) continue;
        const Node* n = notices[i];
        f.shown = n && shade(n, field) > 0;
        if (f.shown) f.box = box_of(n, frame_below(n, field));
        due_.push_back(&f.kept);
        fences_due_ = true;
    }
    for (size_t i = 0; i < reward_anchors.size(); ++i) {
        AnchorFrame& a = reward_frames_[i];
        if (a.kept.fresh()) continue;
        if (reward_anchors[i]) a.at = frame_below(reward_anchors[i], field);
        due_.push_back(&a.kept);
    }
}

bool NumberStacks::still_quiet() const {
    if (quiet_at_ == 0) return false;
    for (size_t k = 0; k < cards.size(); ++k)
        if (parts_[k].in_fight && parts_[k].anchor->change_stamp() > quiet_at_) return false;
    for (const Node* a : reward_anchors)
        if (a && a->change_stamp() > quiet_at_) return false;
    return true;
}

inline void NumberStacks::collect(Node* anchor, size_t stack, const Frame& at) {
    for (auto& c : anchor->children()) {
        Node* e = c.get();
        if (!is_shown(*e)) continue;
        auto* td = e->get<text_dis>();
        if (!td) continue;
        Seen& s = seen(e, td->jc);
        const ui::Label& l = *e->label();
        if (s.version != l.version || s.size != l.font_size) {
            s.version = l.version;
            s.size = l.font_size;
            s.w = number_width(l.text, l.font_size);
            s.h = number_height(l.font_size);
        }
        items_.push_back(Item{e, td, &s, stack, s.w, s.h, at});
    }
}

// Every number now showing, with the stack it belongs to and the frame it is placed in.
void NumberStacks::collect_numbers() {
    items_.clear();
    for (size_t k = 0; k < cards.size(); ++k)
        if (parts_[k].in_fight) collect(parts_[k].anchor, k, parts_[k].anchor_at);
    for (size_t i = 0; i < reward_anchors.size(); ++i)
        if (Node* a = reward_anchors[i]) collect(a, cards.size(), reward_frames_[i].at);
}

// No number lies on a card's name plate, level badge or hit points, nor on a banner that
// shows; a card's own numbers stand above its hit points and below its level badge.
void NumberStacks::fence() {
    regions_.assign(cards.size() + 1, Region{});
    fences_.clear();
    for (size_t k = 0; k < cards.size(); ++k) {
        const CardParts& p = parts_[k];
        if (!p.in_fight) continue;
        regions_[k] = p.region;
        fences_.push_back(p.plate_box);
        fences_.push_back(p.badge_box);
        if (p.hp_shown) fences_.push_back(p.hp_box);
    }
    for (const NoticeFence& f : notice_fences_)
        if (f.shown) fences_.push_back(f.box);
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
