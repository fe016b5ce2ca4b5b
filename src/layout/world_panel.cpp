// The world view's tiles, legend and travel.
#include "layout/world_panel.h"

#include <algorithm>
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

constexpr float kCell = 62;
constexpr float kTile = 56;
constexpr float kGridBottom = -380;
constexpr Color kOpen = rgb(70, 74, 96);
constexpr Color kWon = rgb(52, 112, 72);
constexpr Color kBoss = rgb(122, 42, 38);
constexpr Color kBossBeaten = rgb(156, 124, 52);
constexpr Color kHere = rgb(236, 194, 98);
constexpr Color kStage = rgb(176, 116, 236);
constexpr Color kQuiet = rgb(255, 255, 255, 0.12f);

struct Tile {
    Node* button = nullptr;
    Node* edge = nullptr;
    Node* word = nullptr;
};

struct World {
    Node* panel = nullptr;
    Node* open = nullptr;
    Node* caption = nullptr;
    std::vector<Tile> tiles;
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

int current_map() {
    const std::string& in = juse().ditu_in;
    return is_int(in) ? to_i(in) : -1;
}

// The direction of `map` from the current map, -1 when it is not a neighbour.
int direction_to(int map) {
    for (int k = 0; k < 4; ++k)
        if (auto t = Reckonings::neighbour(k); t && *t == map) return k;
    return -1;
}

Node* legend_chip(Node* parent, const std::string& name, float x, float y, Color fill, Color edge,
                  const std::string& what, float w = 150) {
    image(parent, name, x, y, 30, 30, fill, Shape::rounded, 8);
    image(parent, name + "_edge", x, y, 30, 30, edge, Shape::frame, 3);
    return label(parent, name + "_text", x + 24 + w / 2, y, w, 34, what, 22, kText, Align::left);
}

void travel(int map) {
    int k = direction_to(map);
    if (k < 0) return;
    globe::CanvasGroup_Transform_dis(g.panel, 0);
    platform::host().press(zhuye::arry_but.at(+but::map_north + static_cast<size_t>(k)));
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

void show_world() {
    if (!g.panel) return;
    const int here = current_map();
    int won_count = 0, bosses = 0, beaten = 0;
    for (size_t i = 0; i < g.tiles.size(); ++i) {
        const Tile& t = g.tiles[i];
        const bool boss = is_boss(i);
        const bool w = won(i);
        won_count += w;
        bosses += boss;
        beaten += boss && w;
        t.button->set_color(boss ? (w ? kBossBeaten : kBoss) : (w ? kWon : kOpen));
        Color edge = stage_boss(i) ? kStage : kQuiet;
        std::string word = boss && !w ? "首领" : "";
        if (static_cast<int>(i) == here) {
            edge = kHere;
            word = "当前";
        } else if (direction_to(static_cast<int>(i)) >= 0) {
            Reckoning r = Reckonings::of_map(static_cast<int>(i));
            edge = reckon_colour(r.mark);
            word = reckon_word(r.mark);
        }
        t.edge->set_color(edge);
        t.word->set_text(word);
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
    Node* root = zhuye::arry_but.at(+but::help)->parent();
    // A button-panel of its own: a press on the shade closes it.
    Node* shade = image(root, "world", 0, 0, 1080, 1920, rgb(6, 7, 12, 0.80f), Shape::rect);
    shade->button = ui::Button{};
    shade->edit_group() = ui::PanelGroup{0, false, false};
    Node* card = image(shade, "world_card", 0, 0, 1040, 1440, rgb(36, 40, 56), Shape::rounded, 28);
    card->edit_group() = ui::PanelGroup{1, true, true};
    image(card, "world_edge", 0, 0, 1040, 1440, rgb(214, 176, 102, 0.55f), Shape::frame, 3);
    label(card, "world_title", 0, 660, 600, 64, "世界地图", 46, rgb(236, 194, 98), Align::center,
          true);
    g.caption = label(card, "world_caption", 0, 596, 980, 40, "", 26, kText);
    label(card, "world_hint", 0, 548, 980, 34, "点击相邻的地图前往 · 数字是地图的ID", 22, kMuted);

    // The grid's columns centred on the card, as wide as the table's maps spread.
    const auto [west, east] = std::minmax_element(
        rows().begin(), rows().end(), [](const auto& a, const auto& b) { return a.x < b.x; });
    const int columns = east->x - west->x + 1;
    for (size_t i = 0; i < rows().size(); ++i) {
        const ditu_gouzao& r = rows()[i];
        float x = -kCell * static_cast<float>(columns - 1) / 2 +
                  kCell * static_cast<float>(r.x - west->x);
        float y = kGridBottom + kCell * static_cast<float>(r.y);
        Tile t;
        t.button = image(card, "world_map" + std::to_string(i), x, y, kTile, kTile, kOpen,
                         Shape::rounded, 10);
        t.button->button = ui::Button{};
        t.edge = image(t.button, "world_map_edge" + std::to_string(i), 0, 0, kTile, kTile, kQuiet,
                       Shape::frame, 4);
        label(t.button, "world_map_id" + std::to_string(i), 0, 9, kTile - 4, 28,
              itext(static_cast<int>(i) + 1), 24, kText, Align::center, true);
        t.word = label(t.button, "world_map_word" + std::to_string(i), 0, -15, kTile - 2, 20, "",
                       15, kText, Align::center, true);
        g.tiles.push_back(t);
    }

    // The legend, two rows under the grid.
    const float ly1 = -480, ly2 = -530;
    legend_chip(card, "world_key_here", -440, ly1, kOpen, kHere, "当前位置");
    legend_chip(card, "world_key_won", -200, ly1, kWon, kQuiet, "打赢过");
    legend_chip(card, "world_key_open", 40, ly1, kOpen, kQuiet, "还没打赢");
    legend_chip(card, "world_key_boss", 280, ly1, kBoss, kQuiet, "首领");
    legend_chip(card, "world_key_beaten", -440, ly2, kBossBeaten, kQuiet, "已击败首领");
    legend_chip(card, "world_key_stage", -200, ly2, kBoss, kStage, "阶段首领");
    legend_chip(card, "world_key_reckon", 40, ly2, kOpen, reckon_colour(ReckonMark::wins),
                "相邻地图:能赢/难赢/打不过", 360);
    Node* close =
        image(card, "world_close", 0, -640, 300, 96, rgb(58, 100, 152), Shape::rounded, 22);
    close->button = ui::Button{};
    label(close, "world_close_caption", 0, 0, 280, 80, "关闭", 38, kText, Align::center, true);
    g.panel = shade;

    // The key that opens it, at the map panel's lower right corner.
    Node* nav = zhuye::arry_but.at(+but::map_here)->parent();
    Node* open = image(nav, "open_world", 178, -128, 136, 46, rgb(58, 64, 90), Shape::rounded, 14);
    open->button = ui::Button{};
    image(open, "open_world_edge", 0, 0, 136, 46, rgb(120, 110, 88), Shape::frame, 2);
    label(open, "open_world_caption", 0, 0, 128, 38, "世界地图", 22, kText, Align::center, true);
    g.open = open;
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
