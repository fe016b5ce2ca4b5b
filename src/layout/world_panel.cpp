// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The world view's list of maps, legend and travel.
#include "layout/world_panel.h"

#include <vector>

#include "layout/layout_kit.h"
#include "layout/reckon_marks.h"
#include "platform/host.h"
#include "screen/reckoning.h"
#include "state/globe.h"
#include "state/numtext.h"
#include "state/slots.h"
#include "world/ditu.h"

namespace fz::layout {

namespace {
using namespace kit;

// Three columns of entries, read down: each entry one line of its number, its name and its
// mark, at the screen's least text size, so a map is found by the name its keys show.
constexpr int kColumns = 3;
constexpr float kEntryW = 324, kEntryH = 56;
constexpr float kColumnPitch = 336, kRowPitch = 64;
constexpr float kListTop = 500;
// The mark at the entry's right end: "需Lv300" at 28 units fits in it.
constexpr float kMarkW = 112, kMarkH = 40;
constexpr Color kOpen = rgb(70, 74, 96);
constexpr Color kWon = rgb(52, 112, 72);
constexpr Color kBoss = rgb(122, 42, 38);
constexpr Color kBossBeaten = rgb(156, 124, 52);
constexpr Color kHere = rgb(236, 194, 98);
constexpr Color kStage = rgb(176, 116, 236);
constexpr Color kQuiet = rgb(255, 255, 255, 0.12f);
// A boss's mark: deeper than its entry, so the white word reads on it.
constexpr Color kBossMark = rgb(84, 24, 22);
constexpr Color kHereInk = rgb(44, 32, 10);

struct Tile {
    Node* button = nullptr;
    Node* edge = nullptr;
    Node* mark = nullptr;
    Node* word = nullptr;
};

struct World {
    Node* panel = nullptr;
    Node* open = nullptr;
    Node* caption = nullptr;
    std::vector<Tile> tiles;  // by map
};
World g;

const std::vector<ditu_gouzao>& rows() {
    return ditu::ditu_gouzao_sz;
}

bool is_boss(size_t i) {
    return rows()[i].boss();
}

// The two bosses that end a stage.
bool stage_boss(size_t i) {
    return rows()[i].kind == MapKind::stage_one_end || rows()[i].kind == MapKind::stage_two_end;
}

bool won(size_t i) {
    const dang& d = globe::cundang_data;
    if (d.lixian && won_map(*d.lixian, static_cast<int>(i))) return true;
    // A stage passed is its boss beaten, whatever the record kept of maps.
    int stage = is_int(d.jieduan) ? to_i(d.jieduan) : 0;
    if (rows()[i].kind == MapKind::stage_one_end) return stage >= 1;
    if (rows()[i].kind == MapKind::stage_two_end) return stage >= 2;
    return false;
}

// The direction of `map` from the current map, -1 when it is not a neighbour.
int direction_to(int map) {
    for (int k = 0; k < 4; ++k)
        if (auto t = Reckonings::neighbour(k); t && *t == map) return k;
    return -1;
}

// The maps in the order the road meets them from the first: a map that leads nowhere else
// (a boss off the road) straight after the map it hangs from, then the road goes on. The
// list then reads as the journey does, each boss beside the map its key is on.
std::vector<int> road_order() {
    std::vector<int> order;
    std::vector<bool> seen(rows().size(), false);
    auto leads_on = [](int m) {
        int ways = 0;
        for (int t : rows()[static_cast<size_t>(m)].id_sz) ways += t >= 0;
        return ways > 1;
    };
    auto walk = [&](auto&& self, int m) -> void {
        seen[static_cast<size_t>(m)] = true;
        order.push_back(m);
        for (bool on : {false, true})
            for (int t : rows()[static_cast<size_t>(m)].id_sz)
                if (t >= 0 && !seen[static_cast<size_t>(t)] && leads_on(t) == on) self(self, t);
    };
    if (!rows().empty()) walk(walk, 0);
    // A map the road never reaches still has its entry, at the end.
    for (size_t i = 0; i < rows().size(); ++i)
        if (!seen[i]) order.push_back(static_cast<int>(i));
    return order;
}

Node* legend_chip(Node* parent, const std::string& name, float x, float y, Color fill, Color edge,
                  const std::string& what) {
    constexpr float w = 250;
    image(parent, name, x, y, 34, 34, fill, Shape::rounded, 8);
    image(parent, name + "_edge", x, y, 34, 34, edge, Shape::frame, 3);
    return label(parent, name + "_text", x + 28 + w / 2, y, w, 44, what, 28, kText, Align::left);
}

void travel(int map) {
    int k = direction_to(map);
    if (k < 0) return;
    globe::CanvasGroup_Transform_dis(g.panel, 0);
    platform::host().press(zhuye::arry_but.at(+but::map_north + static_cast<size_t>(k)));
}

void show_mark(const Tile& t, const std::string& word, Color fill, Color ink) {
    t.mark->set_active(!word.empty());
    t.mark->set_color(fill);
    t.word->set_text(word);
    t.word->edit_label()->color = ink;
}

// The shade, the card on it and its title lines. A button-panel of its own: a press on the
// shade closes it.
Node* build_world_card(Node* root) {
    Node* shade = image(root, "world", 0, 0, 1080, 1920, rgb(6, 7, 12, 0.80f), Shape::rect);
    shade->button = ui::Button{};
    shade->edit_group() = ui::PanelGroup{0, false, false};
    g.panel = shade;
    Node* card = image(shade, "world_card", 0, 0, 1040, 1440, rgb(36, 40, 56), Shape::rounded, 28);
    card->edit_group() = ui::PanelGroup{1, true, true};
    image(card, "world_edge", 0, 0, 1040, 1440, rgb(214, 176, 102, 0.55f), Shape::frame, 3);
    // Lines far enough apart that they stay clear of each other at the large text size too.
    label(card, "world_title", 0, 650, 600, 72, "世界地图", 46, rgb(236, 194, 98), Align::center,
          true);
    g.caption = label(card, "world_caption", 0, 584, 980, 46, "", 28, kText);
    label(card, "world_hint", 0, 532, 980, 46, "点击相邻的地图前往 · 数字是地图的ID", 28, kMuted);
    return card;
}

// One map's entry at (x, y): its number, its name and its mark.
Tile world_tile_at(Node* card, int map, float x, float y) {
    const std::string id = std::to_string(map);
    Tile t;
    t.button = image(card, "world_map" + id, x, y, kEntryW, kEntryH, kOpen, Shape::rounded, 12);
    t.button->button = ui::Button{};
    t.edge =
        image(t.button, "world_map_edge" + id, 0, 0, kEntryW, kEntryH, kQuiet, Shape::frame, 4);
    const float left = -kEntryW / 2;
    label(t.button, "world_map_id" + id, left + 30, 0, 48, 44, itext(map + 1), 28, kGoldPale,
          Align::center, true);
    const float name_x0 = left + 58, name_x1 = kEntryW / 2 - kMarkW - 10;
    label(t.button, "world_map_name" + id, (name_x0 + name_x1) / 2, 0, name_x1 - name_x0, 44,
          rows()[static_cast<size_t>(map)].name, 28, kText, Align::left);
    t.mark = image(t.button, "world_map_mark" + id, kEntryW / 2 - 6 - kMarkW / 2, 0, kMarkW, kMarkH,
                   kBossMark, Shape::rounded, kMarkH / 2);
    image(t.mark, "world_map_mark_edge" + id, 0, 0, kMarkW, kMarkH, rgb(255, 255, 255, 0.5f),
          Shape::frame, 2);
    t.word = label(t.mark, "world_map_word" + id, 0, 0, kMarkW - 8, kMarkH - 2, "", 28,
                   rgb(255, 255, 255), Align::center, true);
    t.mark->set_active(false);
    return t;
}

// The entries, down the columns in the order of the road; gives the entries a column.
size_t build_world_tiles(Node* card) {
    const std::vector<int> order = road_order();
    const size_t per_column = (order.size() + kColumns - 1) / kColumns;
    g.tiles.resize(rows().size());
    for (size_t n = 0; n < order.size(); ++n) {
        const int map = order[n];
        const float x = kColumnPitch * (static_cast<float>(n / per_column) - (kColumns - 1) / 2.0f);
        const float y = kListTop - kEntryH / 2 - kRowPitch * static_cast<float>(n % per_column);
        g.tiles[static_cast<size_t>(map)] = world_tile_at(card, map, x, y);
    }
    return per_column;
}

// The legend, two rows under the list: what an entry's colour says (the marks say
// themselves); then the key that closes the panel.
void build_world_legend(Node* card, size_t per_column) {
    const float ly1 = kListTop - kRowPitch * static_cast<float>(per_column) - 44, ly2 = ly1 - 58;
    legend_chip(card, "world_key_here", -460, ly1, kOpen, kHere, "当前位置");
    legend_chip(card, "world_key_won", -130, ly1, kWon, kQuiet, "打赢过");
    legend_chip(card, "world_key_open", 200, ly1, kOpen, kQuiet, "还没打赢");
    legend_chip(card, "world_key_boss", -460, ly2, kBoss, kQuiet, "首领");
    legend_chip(card, "world_key_beaten", -130, ly2, kBossBeaten, kQuiet, "已击败首领");
    legend_chip(card, "world_key_stage", 200, ly2, kBoss, kStage, "阶段首领");
    Node* close =
        image(card, "world_close", 0, -640, 300, 96, rgb(58, 100, 152), Shape::rounded, 22);
    close->button = ui::Button{};
    label(close, "world_close_caption", 0, 0, 280, 80, "关闭", 38, kText, Align::center, true);
}

// The key that opens it, in the map panel's title row between the title and where the
// character stands: the compass under it keeps its corners for the keys and their marks.
void build_world_open_key() {
    Node* nav = zhuye::arry_but.at(+but::map_here)->parent();
    const Node* here = zhuye::arry_but.at(+but::map_here);
    const float open_w = 120, open_x1 = here->pos().x - here->w() / 2 - 4;
    Node* open = image(nav, "open_world", open_x1 - open_w / 2, here->pos().y, open_w, 46,
                       rgb(58, 64, 90), Shape::rounded, 14);
    open->button = ui::Button{};
    image(open, "open_world_edge", 0, 0, open_w, 46, rgb(120, 110, 88), Shape::frame, 2);
    label(open, "open_world_caption", 0, 0, open_w - 8, 38, "世界地图", 28, kText, Align::center,
          true);
    g.open = open;
}
}  // namespace

Node* world_panel() {
    return g.panel;
}
Node* world_open_key() {
    return g.open;
}
Node* world_tile(int map) {
    if (map < 0 || static_cast<size_t>(map) >= g.tiles.size()) return nullptr;
    return g.tiles[static_cast<size_t>(map)].button;
}
Node* world_mark(int map) {
    if (map < 0 || static_cast<size_t>(map) >= g.tiles.size()) return nullptr;
    return g.tiles[static_cast<size_t>(map)].mark;
}

std::string world_word(int map) {
    Node* m = world_mark(map);
    return m && m->active_self() ? m->labels().at(0)->text() : "";
}

void show_world() {
    if (!g.panel) return;
    const int here = current_map_index();
    int won_count = 0, bosses = 0, beaten = 0;
    for (size_t i = 0; i < g.tiles.size(); ++i) {
        const Tile& t = g.tiles[i];
        const bool boss = is_boss(i);
        const bool w = won(i);
        won_count += w;
        bosses += boss;
        beaten += boss && w;
        t.button->set_color(boss ? (w ? kBossBeaten : kBoss) : (w ? kWon : kOpen));
        const int map = static_cast<int>(i);
        if (map == here) {
            t.edge->set_color(kHere);
            show_mark(t, "当前", kHere, kHereInk);
            continue;
        }
        t.edge->set_color(stage_boss(i) ? kStage : kQuiet);
        if (direction_to(map) >= 0) {
            // As the neighbour's key says it: a lost map's mark names the level it needs.
            const Reckoning r = Reckonings::of_map(map);
            const auto need = r.wins ? std::nullopt : Reckonings::needs_level(map);
            show_mark(t, mark_word(r, need), reckon_colour(r.mark), rgb(255, 255, 255));
        } else {
            show_mark(t, boss && !w ? "首领" : "", kBossMark, rgb(255, 255, 255));
        }
    }
    std::string at = here >= 0 && static_cast<size_t>(here) < rows().size()
                         ? rows()[static_cast<size_t>(here)].name
                         : "";
    g.caption->set_text("当前位置:" + at + "   已打赢地图 " + itext(won_count - beaten) + "/" +
                        itext(static_cast<int>(g.tiles.size()) - bosses) + "   已击败首领 " +
                        itext(beaten) + "/" + itext(bosses));
}

void build_world_panel() {
    g = World{};
    Node* card = build_world_card(zhuye::arry_but.at(+but::help)->parent());
    build_world_legend(card, build_world_tiles(card));
    build_world_open_key();
}
void wire_world_panel(const ScreenLayout&) {
    if (!g.panel) return;
    auto click = [] { platform::host().audio().play(globe::g_anniu); };
    g.open->button->on_click.push_back([click] {
        click();
        show_world();
        globe::CanvasGroup_Transform_dis(g.panel, 1);
    });
    g.panel->button->on_click.push_back([click] {
        click();
        globe::CanvasGroup_Transform_dis(g.panel, 0);
    });
    for (auto& b : g.panel->buttons())
        if (b->name == "world_close")
            b->button->on_click.push_back([click] {
                click();
                globe::CanvasGroup_Transform_dis(g.panel, 0);
            });
    for (size_t i = 0; i < g.tiles.size(); ++i)
        g.tiles[i].button->button->on_click.push_back([click, i] {
            click();
            travel(static_cast<int>(i));
        });
}

}  // namespace fz::layout
