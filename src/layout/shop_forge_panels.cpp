// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The panels that trade, showing what is within reach, and the watcher that keeps them and
// the character panel current whatever changed the figures.
#include "layout/shop_forge_panels.h"

#include <optional>

#include "battle/card.h"
#include "battle/enemy.h"
#include "gear/forge.h"
#include "gear/shangdian.h"
#include "gear/wupin.h"
#include "gear/zhuangbei.h"
#include "layout/layout_kit.h"
#include "platform/host.h"
#include "state/changes.h"
#include "state/globe.h"
#include "state/numtext.h"
#include "state/panel_children.h"
#include "state/slots.h"
#include "world/ditu.h"

namespace fz::layout {

namespace {
using namespace kit;

constexpr Color kReady = rgb(130, 220, 140);
constexpr Color kBuyFace = rgb(182, 66, 48);
constexpr Color kBuyOff = rgb(92, 92, 104);
constexpr int kBossMarkTicks = 150;
constexpr int kSalePerLevel = 80;

struct Controls {
    Node* offer_status = nullptr;  // on the offer detail
    std::vector<Node*> recipe_status;
    Node* max_note = nullptr;  // on the gear detail
    Node* gear_title = nullptr;
    std::string gear_title_seen;
    Node* buy_back = nullptr;  // on the bag panel
    Node* boss_mark = nullptr;
    Node* boss_paid = nullptr;
    size_t hooked_offers = 0;
};
Controls g;
std::optional<SoldPiece> g_sold;

Color darker_face(Color c) {
    return Color{c.r * 0.55f, c.g * 0.55f, c.b * 0.55f, c.a};
}

const dang& rec() {
    return globe::cundang_data;
}

Node* pill_label(Node* parent, const std::string& name, float x, float y, float w, float h,
                 float size, Color c, Align align = Align::left) {
    return label(parent, name, x, y, w, h, "", size, c, align);
}

// A padlock: a body and its shackle.
Node* padlock(Node* parent, const std::string& name, float x, float y) {
    Node* lock = node(parent, name, x, y, 24, 28);
    image(lock, name + "_shackle", 0, 6, 16, 18, rgb(226, 190, 110), Shape::frame, 3);
    image(lock, name + "_body", 0, -5, 24, 16, rgb(226, 190, 110), Shape::rounded, 3);
    return lock;
}

bool shown(Node* n) {
    return n && n->alpha() > 0;
}

// The character as the fight would show it now: the computation with the share of the
// current map's monsters.
shuxing_obj character_now() {
    shuxing_obj me = zhuye::chushihua_juese();
    const std::string& in = juse().ditu_in;
    const auto& rows = ditu::ditu_gouzao_sz;
    if (!is_int(in) || to_i(in) < 0 || static_cast<size_t>(to_i(in)) >= rows.size()) return me;
    shuxing_obj e = enemy_record(rows[static_cast<size_t>(to_i(in))]);
    float p = to_f(me.d_swei) / 100;
    me.atk = f1(to_f(me.atk) + p * to_f(e.atk));
    me.hp = f1(to_f(me.hp) + p * to_f(e.hp));
    me.maxhp = me.hp;
    me.def = f1(to_f(me.def) + p * to_f(e.def));
    return me;
}

void show_offer_detail();

void show_offers() {
    const auto& pool = shangdian::shangdian_button_sz;
    // A new offer button opens the detail; its marks follow at once.
    while (g.hooked_offers < pool.size())
        pool[g.hooked_offers++]->button->on_click.push_back([] { show_offer_detail(); });
    for (size_t i = 0; i < pool.size() && i < shangdian::shangdian_gouzao_sz.size(); ++i) {
        OfferReach r = shangdian::reach(static_cast<int>(i));
        auto labels = pool[i]->labels();
        if (labels.size() < 5) continue;
        text_of(pool[i], offer_text::price)->set_color(r.gold_short ? kDanger : kGold);
        labels[3]->set_text(offer_status_text(static_cast<int>(i)));
        labels[3]->set_color(r.owned >= r.cap ? kReady : kGoldPale);
        labels[4]->set_text(r.locked ? shangdian::kUnlock : "");
        for (auto& c : pool[i]->children())
            if (c->name == "offer_template_lock") c->set_active(r.locked);
    }
}

void show_offer_detail() {
    if (!g.offer_status) return;
    int offer = shangdian::gm_int;
    if (offer < 0 || static_cast<size_t>(offer) >= shangdian::shangdian_gouzao_sz.size()) return;
    const shangdian_gouzao& o = shangdian::shangdian_gouzao_sz[static_cast<size_t>(offer)];
    OfferReach r = shangdian::reach(offer);
    std::string line = offer_status_text(offer) + " · 价格" + o.jiage + "G";
    bool can = true;
    if (r.locked) {
        line = std::string("锁定:") + shangdian::kUnlock;
        can = false;
    } else if (r.owned >= r.cap) {
        line += " · 满级,不能再升级";
        can = false;
    } else if (r.gold_short) {
        line += " · 金币不足,还差" + itext(to_i(o.jiage) - to_i(rec().wp_sz.at(0))) + "G";
        can = false;
    } else if (r.bag_full) {
        line += " · 装备栏已满";
        can = false;
    }
    g.offer_status->set_text(line);
    g.offer_status->set_color(can ? kGoldPale : kDanger);
    // The buy key looks pressable only when the purchase would go through.
    Node* buy = zhuye::arry_but.at(+but::buy);
    auto images = buy->images();
    if (images.size() >= 2) {
        images[0]->set_color(can ? darker_face(kBuyFace) : darker_face(kBuyOff));
        images[1]->set_color(can ? kBuyFace : kBuyOff);
    }
}

void show_recipes() {
    for (size_t k = 0; k < g.recipe_status.size(); ++k) {
        std::string t = forge_status_text(static_cast<int>(k));
        g.recipe_status[k]->set_text(t);
        g.recipe_status[k]->set_color(t == "可以合成" ? kReady : kDanger);
    }
}

void show_max_note() {
    if (!g.max_note || !g.gear_title) return;
    // Only a new title can change the note.
    const std::string& title = g.gear_title->text();
    if (title == g.gear_title_seen) return;
    g.gear_title_seen = title;
    g.max_note->set_text(title.ends_with("(已满级)") ? kMaxLevelNote : "");
}

void show_buy_back() {
    if (!g.buy_back) return;
    g.buy_back->set_active(g_sold.has_value());
    if (g_sold)
        g.buy_back->labels().at(0)->set_text("回购" + g_sold->name + " Lv" + g_sold->level + " " +
                                             itext(g_sold->price) + "G");
}

void use_caption() {
    Node* use = zhuye::arry_but.at(+but::use_item);
    auto labels = use->labels();
    if (labels.empty()) return;
    const auto& list = wupin::wp_list;
    int pos = wupin::wp_int;
    std::string caption = "使用";
    if (pos >= 0 && static_cast<size_t>(pos) < list.size()) {
        int id = list[static_cast<size_t>(pos)];
        int n = to_i(rec().wp_sz.at(static_cast<size_t>(id)));
        // The whole stack goes at once; say how much that is.
        if (n > 1) caption = n < 10000 ? "使用×" + itext(n) : "使用全部";
    }
    labels[0]->set_text(caption);
}

// Watches the figures the trading panels and the character panel show, and redraws them the
// tick they change.
class ReachWatch;
ReachWatch* g_watch = nullptr;

class ReachWatch : public ui::BehaviourOf<ReachWatch> {
  public:
    ReachWatch() { screen_only = true; }
    ~ReachWatch() override {
        if (g_watch == this) g_watch = nullptr;
    }
    void fixed_tick() override {
        if (!globe::cundang_data.juse) return;
        // A new item button opens the detail; the use key's caption follows at once.
        const auto& items = wupin::wupin_button_sz;
        while (hooked_items_ < items.size())
            items[hooked_items_++]->button->on_click.push_back([] { use_caption(); });
        const dang& d = rec();
        // The bag, the item counts (gold among them) and the stage change only where the
        // game says so (state/changes.h); the marks are worked out again only then.
        const bool stock = fresh_ || strength_seen_ != Changes::strength ||
                           shelves_seen_ != Changes::shelves || jieduan_ != d.jieduan;
        if (stock) {
            show_offers();
            show_recipes();
            show_buy_back();
        }
        const bool offer_open = shown(zhuye::arry_but.at(+but::offer_detail));
        if (stock || offer_ != shangdian::gm_int || offer_open_ != offer_open ||
            item_ != wupin::wp_int || items_listed_ != wupin::wp_list.size()) {
            offer_ = shangdian::gm_int;
            offer_open_ = offer_open;
            item_ = wupin::wp_int;
            items_listed_ = wupin::wp_list.size();
            show_offer_detail();
            use_caption();
        }
        show_max_note();
        character_panel();
        if (boss_left_ > 0 || hit_points_seen_ != Changes::hit_points) {
            hit_points_seen_ = Changes::hit_points;
            boss_watch();
        }
        if (stock) {
            fresh_ = false;
            strength_seen_ = Changes::strength;
            shelves_seen_ = Changes::shelves;
            bag_ = d.zhuangbei_sz;
            items_ = d.wp_sz;
            jieduan_ = d.jieduan;
        }
    }

    // Redraws everything now, as the next tick would: for the handlers that run after the
    // game's own, so a press shows its figures at once. What the last tick saw stays for the
    // rest of the press; the next tick takes the new state.
    void now() {
        const std::vector<class_zb> bag = bag_;
        const std::vector<std::string> items = items_;
        const std::string stage = jieduan_;
        fresh_ = true;
        fixed_tick();
        bag_ = bag;
        items_ = items;
        jieduan_ = stage;
        fresh_ = true;
    }

    // What the last tick saw, for the handlers that run after the game's own.
    std::vector<class_zb> bag_;
    std::vector<std::string> items_;
    std::string jieduan_;

  private:
    void character_panel() {
        // Only a change of the character or of its map can change these figures.
        if (!panel_.empty() && strength_ == Changes::strength && place_ == Changes::place) return;
        strength_ = Changes::strength;
        place_ = Changes::place;
        shuxing_obj me = character_now();
        std::string key = juse().level + "/" + me.atk + "/" + me.hp + "/" + me.sudu + "/" + me.def +
                          "/" + me.cri + "/" + me.xixue;
        // The first look only notes what start-up showed.
        if (!panel_.empty() && key != panel_) zhuye::juese_xinxi(me);
        panel_ = key;
    }

    void boss_watch() {
        if (boss_left_ > 0 && --boss_left_ == 0) {
            g.boss_mark->edit_group()->alpha = 0;
        } else if (boss_left_ > 0) {
            g.boss_mark->edit_group()->alpha = std::min(1.0f, boss_left_ / (kBossMarkTicks / 3.0f));
        }
        Node* boss = zhuye::arry_but.at(+but::boss);
        const auto& board = globe::battle_sz;
        bool boss_fight = board.size() == 2 && board[1].size() == 1 && board[1][0] == boss;
        const std::string& hp = card_fighter(boss)->p_shuxing.hp;
        bool down = boss_fight && !hp.empty() && to_f(hp) <= 0 &&
                    to_f(card_fighter(zhuye::arry_but.at(+but::hero))->p_shuxing.hp) >= 0;
        if (down && !boss_down_) paid();
        boss_down_ = down;
    }

    // The boss fell to the character: its mark, and what the victory paid.
    void paid() {
        const int n = is_int(globe::bat_ditu_in) ? to_i(globe::bat_ditu_in) : -1;
        const auto& rows = ditu::ditu_gouzao_sz;
        if (n < 0 || static_cast<size_t>(n) >= rows.size()) return;
        const ditu_gouzao& row = rows[static_cast<size_t>(n)];
        const dang& d = rec();
        std::string line;
        if (d.jieduan != jieduan_) {
            line = d.jieduan == "1" ? "进入第二阶段" : "游戏通关";
        } else {
            for (const class_zb& p : d.zhuangbei_sz) {
                bool had = false;
                for (const class_zb& q : bag_) had = had || q.zid == p.zid;
                if (!had) line = "掉落:" + p.name;
            }
            for (size_t i = 1; i < d.wp_sz.size() && i < items_.size(); ++i)
                if (to_i(d.wp_sz[i]) > to_i(items_[i]))
                    line = "掉落:" + wupin::wupin_gouzao_sz.at(i).name + "+1";
            if (line.empty())
                line = row.diao_lv.empty() || row.diao_lv == "0"
                           ? "没有掉落"
                           : "这次没有掉落(" + row.diao_lv + "%几率)";
        }
        g.boss_paid->set_text(line + " · 首领不给金币和经验");
        g.boss_mark->edit_group()->alpha = 1;
        boss_left_ = kBossMarkTicks;
    }

    std::string panel_;
    bool fresh_ = true;
    uint64_t strength_seen_ = 0, shelves_seen_ = 0, hit_points_seen_ = 0;
    int offer_ = -1, item_ = -1;
    bool offer_open_ = false;
    size_t items_listed_ = 0;
    uint64_t strength_ = 0, place_ = 0;
    size_t hooked_items_ = 0;
    bool boss_down_ = false;
    int boss_left_ = 0;
};

// Each offer: the level held out of the cap, and the lock of the 极品 offers. The level held
// under the name, over what it adds; the padlock and its word beside the name, clear of the
// coin.
void build_offer_marks(const std::vector<Node*>& B) {
    Node* offer = B.at(+but::offer_template);
    const float name_y = text_of(offer, offer_text::name)->pos().y;
    pill_label(offer, "offer_status", -110, name_y - 58, 380, 48, 28, kGoldPale);
    padlock(offer, "offer_template_lock", -132, name_y)->set_active(false);
    Node* lock_word = pill_label(offer, "offer_lock_text", 32, name_y, 276, 44, 24, kDanger);
    lock_word->edit_label()->min_size = 28;

    Node* detail = B.at(+but::offer_detail);
    g.offer_status =
        pill_label(detail, "offer_detail_status", 0, -110, 720, 40, 28, kGoldPale, Align::center);
}

// Recipe i (its key's index less one): whether it can be made now, or everything it
// lacks. From the top: the name, two lines of what it asks, two of what it lacks; a line
// too long for its two is set smaller (never under 28), not run into the next.
void build_recipe_status(Node* r, size_t i) {
    const float w = r->w(), top = r->h() / 2;
    for (Node* l : r->labels()) {
        if (l->name.starts_with("recipe_name")) {
            l->edit_pos().y = top - 33;
            l->set_h(58);
        }
        if (l->name.starts_with("recipe_needs")) {
            l->edit_pos().y = top - 106;
            l->set_h(84);
            l->edit_label()->font_size = 28;
            l->edit_label()->min_size = 28;
        }
    }
    // On a dark band along the key's foot, where it reads against the bronze.
    const float band_y = -top + 48;
    image(r, "recipe_band" + std::to_string(i), 0, band_y, w - 16, 88, rgb(30, 20, 14, 0.78f),
          Shape::rounded, 12);
    Node* st = label(r, "recipe_status" + std::to_string(i), 0, band_y, w - 24, 84, "", 28, kDanger,
                     Align::center);
    st->edit_label()->wrap = true;
    st->edit_label()->min_size = 28;
    g.recipe_status.push_back(st);
}

void build_forge_marks(const std::vector<Node*>& B) {
    Node* forge = B.at(+but::forge);
    auto recipes = forge->buttons();
    for (size_t k = 1; k < recipes.size() && k <= 12; ++k) build_recipe_status(recipes[k], k - 1);
    Node* note = label(
        forge, "forge_max_note", 0, -forge->children().front()->h() / 2 + 48, 960, 84,
        "满级:升到最高等级。铁剑 头盔 铠甲和极品装备25级,泣血 狂骨 迅捷 方天戟10级", 28, kMuted);
    note->edit_label()->wrap = true;
    note->edit_label()->min_size = 28;
}

// 回购 on the bag panel, after a sale. Beside the bag panel, not under it, over its title
// row: the panel's own buttons are the six slots and keep their list.
void build_buy_back() {
    Node* bag = zhuye::arry_image.at(+image::bag);
    Node* back = image(bag->parent(), "buy_back", bag->pos().x + 100, bag->pos().y + 96, 330, 48,
                       rgb(90, 70, 40), Shape::rounded, 14);
    back->button = ui::Button{};
    image(back, "buy_back_edge", 0, 0, 330, 48, rgb(236, 194, 98, 0.6f), Shape::frame, 2);
    label(back, "buy_back_caption", 0, 0, 316, 40, "", 22, kGoldPale, Align::center, true);
    back->set_active(false);
    g.buy_back = back;
}

// A boss victory's mark and what it paid, over the boss's card.
void build_boss_victory_mark(Node* field) {
    Node* mark = image(field, "boss_victory_mark", 250, 40, 500, 150, rgb(18, 52, 30, 0.92f),
                       Shape::rounded, 24);
    mark->edit_group() = ui::PanelGroup{0, false, false};
    image(mark, "boss_victory_edge", 0, 0, 500, 150, rgb(130, 220, 140), Shape::frame, 3);
    label(mark, "boss_victory_text", 0, 26, 480, 64, "击败首领", 50, rgb(220, 255, 220),
          Align::center, true);
    g.boss_paid =
        label(mark, "boss_victory_paid", 0, -38, 480, 80, "", 28, kGoldPale, Align::center);
    g.boss_paid->edit_label()->wrap = true;
    g.boss_mark = mark;
}
void click_sound() {
    platform::host().audio().play(globe::g_anniu);
}
}  // namespace

std::string offer_status_text(int offer) {
    OfferReach r = shangdian::reach(offer);
    if (r.owned >= r.cap) return "已满级 " + itext(r.owned) + "/" + itext(r.cap);
    if (r.owned == 0) return "未拥有 · 上限" + itext(r.cap) + "级";
    return "Lv " + itext(r.owned) + "/" + itext(r.cap);
}

std::string forge_status_text(int recipe) {
    std::vector<std::string> missing = forge::missing_parts(recipe);
    if (missing.empty()) return "可以合成";
    std::string t = "缺:";
    for (size_t i = 0; i < missing.size(); ++i) t += (i ? "、" : "") + missing[i];
    return t;
}

bool buy_back() {
    if (!g_sold) return false;
    auto& d = globe::cundang_data;
    // The bag's own rules first: a sold 绝世好剑 must not come back beside one made since.
    if (auto no = zhuangbei::refuses_back(g_sold->zid)) {
        globe::text_dis_f(*no, 80);
        return false;
    }
    if (to_i(d.wp_sz.at(0)) < g_sold->price) {
        globe::text_dis_f("金币不足!", 80);
        return false;
    }
    if (!zhuangbei::put_back({g_sold->zid, g_sold->level, g_sold->name, g_sold->jy})) return false;
    wupin::add_wp(0, -g_sold->price);
    globe::text_dis_f("回购成功!" + g_sold->name + " Lv" + g_sold->level, 80);
    g_sold.reset();
    zhuangbei::zhuangbei_dis();
    wupin::wupin_dis();
    globe::save();
    show_buy_back();
    return true;
}

void build_reach_panels() {
    g = Controls{};
    g_sold.reset();
    const auto& B = zhuye::arry_but;
    build_offer_marks(B);
    build_forge_marks(B);
    // The gear detail: what "(已满级)" means.
    g.gear_title = text_of(B.at(+but::gear_detail), detail_text::title);
    g.max_note = pill_label(B.at(+but::gear_detail), "gear_max_note", 0, -214, 720, 40, 26,
                            kGoldPale, Align::center);
    build_buy_back();
    Node* field = B.at(+but::hero)->parent();
    build_boss_victory_mark(field);
    Node* watch = node(field, "reach_watch", 0, 0, 0, 0);
    g_watch = watch->add_behaviour(std::make_unique<ReachWatch>());
}

Node* boss_victory_mark() {
    return g.boss_mark;
}

void wire_reach_panels() {
    const auto& B = zhuye::arry_but;
    auto now = [] {
        if (g_watch) g_watch->now();
    };
    // Whatever a press changed shows at once, not a tick later.
    for (but b : {but::open_shop, but::buy, but::use_item, but::sell, but::item_detail})
        B.at(+b)->button->on_click.push_back(now);
    auto recipes = B.at(+but::forge)->buttons();
    for (size_t k = 1; k < recipes.size(); ++k) recipes[k]->button->on_click.push_back(now);
    // After the game's own sale: the piece that left the bag is the one to buy back.
    B.at(+but::sell)->button->on_click.push_back([] {
        if (!g_watch) return;
        const auto& now = rec().zhuangbei_sz;
        for (const class_zb& p : g_watch->bag_) {
            bool kept = false;
            for (const class_zb& q : now) kept = kept || q.zid == p.zid;
            if (!kept && is_int(p.level)) {
                g_sold = SoldPiece{p.zid, p.level, p.name, p.jy, to_i(p.level) * kSalePerLevel};
                show_buy_back();
            }
        }
    });
    // After the game's own use: how many it took.
    B.at(+but::use_item)->button->on_click.push_back([] {
        if (!g_watch) return;
        const auto& now = rec().wp_sz;
        const auto& before = g_watch->items_;
        for (size_t i = 1; i < now.size() && i < before.size(); ++i) {
            int used = to_i(before[i]) - to_i(now[i]);
            if (used > 0)
                globe::text_dis_f("使用了" + itext(used) + "个" + wupin::wupin_gouzao_sz.at(i).name,
                                  80);
        }
    });
    g.buy_back->button->on_click.push_back([now] {
        click_sound();
        buy_back();
        now();
    });
}

}  // namespace fz::layout
