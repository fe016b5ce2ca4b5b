// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The fight as the player sees it: over thousands of ticks of ordinary, late-game and boss
// fights, every floating text keeps to its lane (on the battle panel, off the cards' name
// plates and level badges, never over a text of another kind), and reads on the panel.
#include <SDL_ttf.h>

#include <map>
#include <sstream>

#include "battle/battle.h"
#include "battle/lanes.h"
#include "battle/victory.h"
#include "front/fonts.h"
#include "game_fixture.h"
#include "layout/unslotted_controls.h"
#include "save_fixtures.h"
#include "state/fight_number.h"
#include "state/globe.h"
#include "state/numtext.h"
#include "state/slots.h"
#include "widgets/floating_text.h"

namespace fz::test {

namespace {

struct Rect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // design units, y up
    bool overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool inside(const Rect& o) const {
        return x0 >= o.x0 && x1 <= o.x1 && y0 >= o.y0 && y1 <= o.y1;
    }
    std::string str() const {
        std::ostringstream s;
        s << "[" << x0 << "," << y0 << " .. " << x1 << "," << y1 << "]";
        return s.str();
    }
};

// Where a node is drawn: its centre and accumulated scale, composed as the window does.
struct Place {
    float x = 0, y = 0, sx = 1, sy = 1, alpha = 1;
};

Place place_of(const ui::Node* n) {
    std::vector<const ui::Node*> chain;
    for (const ui::Node* p = n; p; p = p->parent()) chain.push_back(p);
    Place at;
    for (size_t i = chain.size(); i-- > 0;) {
        const ui::Node* c = chain[i];
        at.x += c->pos().x * at.sx;
        at.y += c->pos().y * at.sy;
        at.sx *= c->scale().x;
        at.sy *= c->scale().y;
        at.alpha *= c->group() ? c->group()->alpha : 1.0f;
        if (!c->active_self()) at.alpha = 0;
    }
    return at;
}

Rect box_of(const ui::Node* n) {
    Place p = place_of(n);
    float hw = n->w() * std::abs(p.sx) / 2, hh = n->h() * std::abs(p.sy) / 2;
    return {p.x - hw, p.y - hh, p.x + hw, p.y + hh};
}

// The text metrics the window draws with: the same font, at the label's size in design
// units (a 1080 x 1920 picture draws one unit as one pixel). The width is the line's
// advance and the height the font's line height, which holds every glyph. Two units more
// on every side hold an outline or a shadow drawn around the glyphs.
class Metrics {
  public:
    Metrics() : fonts_(front::find_cjk_font("")) {}
    // Width and height of one line of text.
    std::pair<float, float> size(const std::string& text, float font_size, bool bold) {
        int px = static_cast<int>(std::lround(font_size));
        auto key = std::make_tuple(text, px, bold);
        if (auto it = cache_.find(key); it != cache_.end()) return it->second;
        TTF_Font* f = fonts_.get(px, bold, 0);
        int w = 0, h = 0;
        TTF_SizeUTF8(f, fonts_.drawable(text).c_str(), &w, &h);
        std::pair<float, float> out{static_cast<float>(w), static_cast<float>(TTF_FontHeight(f))};
        cache_.emplace(key, out);
        return out;
    }
    Rect extent(const ui::Node* label) {
        Place p = place_of(label);
        auto [w, h] = size(label->label()->text, label->label()->font_size * std::abs(p.sy),
                           label->label()->bold);
        constexpr float kRing = 2;
        return {p.x - w / 2 - kRing, p.y - h / 2 - kRing, p.x + w / 2 + kRing, p.y + h / 2 + kRing};
    }

  private:
    front::FontSet fonts_;
    std::map<std::tuple<std::string, int, bool>, std::pair<float, float>> cache_;
};

enum class Kind { card, reward, message };

// What a floating text tells, for the tally of what a run has shown.
std::string what_kind(const std::string& t) {
    auto has = [&t](const char* w) { return t.find(w) != std::string::npos; };
    if (has("吸血")) return "life steal";
    if (has("反弹")) return "reflection";
    if (has("真伤")) return "true damage";
    if (has("暴击")) return "critical";
    if (has("已满")) return "map full";
    if (has("金币")) return "gold";
    if (has("经验:")) return "experience";
    if (has("果实")) return "fruit";
    if (has("+1")) return "weapon";
    return "damage";
}
// The same tally's word for the number a label carries.
std::string what_kind(NumberKind k) {
    switch (k) {
        case NumberKind::damage:
            return "damage";
        case NumberKind::critical:
            return "critical";
        case NumberKind::true_damage:
            return "true damage";
        case NumberKind::life_steal:
            return "life steal";
        case NumberKind::reflection:
            return "reflection";
        case NumberKind::gold:
            return "gold";
        case NumberKind::experience:
            return "experience";
        case NumberKind::weapon_kill:
            return "weapon";
        case NumberKind::item_drop:
            return "fruit";
        case NumberKind::drops_full:
            break;
    }
    return "map full";
}
const char* kind_name(Kind k) {
    return k == Kind::card ? "card number" : k == Kind::reward ? "reward" : "message";
}

struct Floating {
    const ui::Node* node;
    Kind kind;
    const ui::Node* stream;  // the anchor or container it floats under
    Rect at;
};

class FightScreen : public GameTest {
  protected:
    Metrics metrics;
    std::vector<ui::Node*> cards;    // every fighter card of the screen
    std::vector<ui::Node*> anchors;  // their anchors, in the same order
    std::vector<std::string> faults;
    // The most of each kind seen at once, and what was seen at all: a run that never
    // shows a kind of text proves nothing about it.
    std::map<std::string, int> seen;

    // A late-game player on `map`, saved, for the next start.
    void late_game(const std::string& map = "29") {
        boot();
        make_late_game_record(map);
        globe::save();
    }

    void start_fight() {
        boot();
        cards = {zhuye::arry_but[+but::hero]};
        for (ui::Node* c : zhuye::arry_image[+image::monster_row]->buttons()) cards.push_back(c);
        for (ui::Node* c : cards) anchors.push_back(c->images().at(9));
        cmd("click but[24]");
    }

    std::optional<Kind> kind_of(const ui::Node* n) {
        const ui::Node* p = n->parent();
        for (ui::Node* a : anchors)
            if (p == a) return Kind::card;
        if (p == zhuye::arry_image[+image::reward_anchor] || p == RewardLanes::drops)
            return Kind::reward;
        for (ui::Node* w : RewardLanes::weapons)
            if (p == w) return Kind::reward;
        if (p == zhuye::funqin_sz[+box::messages]) return Kind::message;
        return std::nullopt;
    }

    std::vector<Floating> floating_now() {
        std::vector<Floating> out;
        host->root().for_each([&](ui::Node& n) {
            if (!n.label() || !n.get<text_dis>()) return;
            auto kind = kind_of(&n);
            if (!kind || place_of(&n).alpha <= 0) return;
            // A message is its whole backing plate; a number is its text.
            if (*kind == Kind::message)
                out.push_back({&n, *kind, n.parent(), box_of(n.children().front().get())});
            else if (!n.text().empty())
                out.push_back({&n, *kind, n.parent(), metrics.extent(&n)});
        });
        return out;
    }

    void check_tick(int tick) {
        if (faults.size() > 20) return;
        auto now = floating_now();
        Rect field = box_of(s().lanes.field);
        std::vector<std::pair<std::string, Rect>> marks;  // plates and badges
        std::vector<std::pair<std::string, Rect>> bodies;
        for (ui::Node* c : cards) {
            if (place_of(c).alpha <= 0) continue;
            // The rewards' column is clear of every card at rest; a lunge, a tenth of a
            // second, may cross it (the numbers still keep off its plate, badge and hit
            // points: fight_boxes_test).
            auto* fighter = c->get<battle>();
            if (!fighter || c->pos().x == fighter->vector.x) bodies.push_back({c->name, box_of(c)});
            marks.push_back({c->name + " name plate", box_of(c->images().at(6))});
            marks.push_back({c->name + " level badge", box_of(c->images().at(7))});
        }
        std::map<Kind, int> count;
        for (const Floating& f : now) {
            ++count[f.kind];
            std::string what = std::string(kind_name(f.kind)) + " \"" + f.node->text() + "\" " +
                               f.at.str() + " at tick " + std::to_string(tick);
            if (f.kind != Kind::message) {
                seen[what_kind(f.node->text())] += 1;
                const FightNumber* n = shown_number(*f.node);
                if (!n || what_kind(n->kind) != what_kind(f.node->text()) ||
                    number_text(*n) != f.node->text())
                    faults.push_back(what + " carries another number");
                if (f.kind == Kind::card && f.stream != anchors.front()) seen["on monsters"] += 1;
                if (!f.at.inside(field)) faults.push_back(what + " leaves the battle panel");
                // The label's own box must hold it, or the window would set it smaller.
                Place p = place_of(f.node);
                float box = f.node->w() * std::abs(p.sx);
                if (f.at.x1 - f.at.x0 - 4 > box) faults.push_back(what + " is wider than its box");
            }
            for (auto& [name, r] : marks)
                if (f.at.overlaps(r)) faults.push_back(what + " covers " + name);
            if (f.kind == Kind::reward)
                for (auto& [name, r] : bodies)
                    if (f.at.overlaps(r)) faults.push_back(what + " covers card " + name);
        }
        for (size_t i = 0; i < now.size(); ++i)
            for (size_t j = i + 1; j < now.size(); ++j)
                if (now[i].kind != now[j].kind && now[i].at.overlaps(now[j].at))
                    faults.push_back(std::string(kind_name(now[i].kind)) + " \"" +
                                     now[i].node->text() + "\" " + now[i].at.str() + " and " +
                                     kind_name(now[j].kind) + " \"" + now[j].node->text() + "\" " +
                                     now[j].at.str() + " overlap at tick " + std::to_string(tick));
        for (auto& [k, n] : count)
            seen[std::string("most ") + kind_name(k)] =
                std::max(seen[std::string("most ") + kind_name(k)], n);
    }

    void run(int n) {
        for (int t = 0; t < n; ++t) {
            ticks(1);
            check_tick(t);
        }
    }

    layout::ScreenExtras& s() { return *layout.extras; }

    std::string report() {
        std::string out;
        for (auto& f : faults) out += "  " + f + "\n";
        out += "seen:";
        for (auto& [k, n] : seen) out += " " + k + "=" + std::to_string(n);
        return out;
    }
};
}  // namespace

TEST_F(FightScreen, AnOrdinaryFightKeepsEveryTextInItsLane) {
    start_fight();
    run(4000);
    EXPECT_TRUE(faults.empty()) << report();
    for (const char* k : {"damage", "on monsters", "gold", "experience", "fruit"})
        EXPECT_GT(seen[k], 0) << k << " never shown: " << report();
}

TEST_F(FightScreen, ALateGameFightKeepsEveryTextInItsLane) {
    late_game();
    start_fight();
    run(4000);
    EXPECT_TRUE(faults.empty()) << report();
    for (const char* k : {"damage", "critical", "life steal", "true damage", "gold", "experience",
                          "weapon", "map full"})
        EXPECT_GT(seen[k], 0) << k << " never shown: " << report();
}

TEST_F(FightScreen, BossFightsKeepEveryTextInItsLane) {
    // 赵云 falls and drops his stone again and again; 魂·诸葛亮 strikes back with critical
    // hits, life steal and reflection.
    for (const char* map : {"33", "37"}) {
        SCOPED_TRACE(std::string("boss map ") + map);
        late_game(map);
        start_fight();
        run(3000);
        EXPECT_TRUE(faults.empty()) << report();
        EXPECT_GT(seen["damage"] + seen["critical"], 0) << report();
        faults.clear();
        seen.clear();
        cards.clear();
        anchors.clear();
    }
}

TEST(FightColours, EveryFloatingColourReadsOnTheBattlePanel) {
    const std::pair<const char*, ui::Color> colours[] = {
        {"white", kWhite},
        {"critical red", kCriticalRed},
        {"gain green", kGainGreen},
        {"reflection grey", kReflectGrey},
        {"reward blue", kRewardBlue},
    };
    for (auto [name, c] : colours) {
        ui::Color drawn = layout::readable_on_field(c);
        // Through bytes, as the window paints it.
        auto byte = [](float f) { return std::lround(f * 255) / 255.0f; };
        drawn = {byte(drawn.r), byte(drawn.g), byte(drawn.b), 1};
        for (ui::Color bg : layout::field_backgrounds())
            EXPECT_GE(layout::contrast_ratio(drawn, bg), 4.5f) << name;
        // Still the colour it was: lightened, never turned into another hue.
        if (c.r != c.g || c.g != c.b) {
            bool red_first = c.r >= c.g && c.r >= c.b, green_first = c.g >= c.r && c.g >= c.b;
            EXPECT_EQ(red_first, drawn.r >= drawn.g && drawn.r >= drawn.b) << name;
            EXPECT_EQ(green_first, drawn.g >= drawn.r && drawn.g >= drawn.b) << name;
        }
    }
    // The formula itself: black on white is 21, a colour on itself 1.
    EXPECT_NEAR(layout::contrast_ratio({0, 0, 0, 1}, {1, 1, 1, 1}), 21.0f, 0.01f);
    EXPECT_NEAR(layout::contrast_ratio(kRewardBlue, kRewardBlue), 1.0f, 0.001f);
}

}  // namespace fz::test
