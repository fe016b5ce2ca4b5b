// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The notes on the figures, and the help panel's second page.
#include "layout/attribute_notes.h"

#include <array>

#include "layout/layout_kit.h"
#include "platform/host.h"
#include "state/globe.h"
#include "state/slots.h"

namespace fz::layout {

namespace {
using namespace kit;

// Entries 1 to 8 of the character panel, in its order.
const std::array<std::string, 8> kNotes{
    "等级:攻击、血量、防御随等级提高",
    "经验:击败怪物获得,攒满升一级",
    "攻击:每次出手的伤害,先减去敌人的防御",
    "血量:降到0就战败,下一波重新回满",
    "速度:出手间隔=2×(100-速度)/100秒,50时每秒一次",
    "防御:敌人的攻击减去防御才是受到的伤害",
    "暴击:出手时有暴击%的几率伤害翻倍",
    "吸血:造成伤害的吸血%回复自己的血量",
};

// No-break spaces after the dots: a line must not break between a dot and its word.
const std::string kPage =
    "·\u00a0攻击:每次出手的伤害,先减去敌人的防御(至少0.1)。\n"
    "·\u00a0防御:敌人的攻击减去你的防御,才是你受到的伤害。\n"
    "·\u00a0血量:降到0就战败;每一波开始时回满。\n"
    "·\u00a0速度:出手间隔=2×(100-速度)/100秒;50每秒一次,100以上每一帧出手。\n"
    "·\u00a0暴击:有暴击%的几率伤害翻倍,并有同样几率再翻倍。\n"
    "·\u00a0吸血:造成伤害的吸血%回复自己的血量,最多回满。\n"
    "·\u00a0真伤:攻击的真伤%作为额外伤害,无视防御,也不会被反弹。\n"
    "·\u00a0反弹:首领把受到伤害(不含真伤)的反弹%还给攻击者。\n"
    "·\u00a0敌方三维加成:每波开始时,加上第一个敌人攻击、血量、防御的这个百分比。";

struct Notes {
    Node* help_text = nullptr;
    Node* help_title = nullptr;
    Node* page_key = nullptr;
    Node* keys = nullptr;
    std::string play_page;
    bool on_attributes = false;
};
Notes g;

void click_sound() {
    platform::host().audio().play(globe::g_anniu);
}

void show_page(bool attributes) {
    g.on_attributes = attributes;
    if (g.help_text) g.help_text->set_text(attributes ? kPage : g.play_page);
    if (g.help_title) g.help_title->set_text(attributes ? "属性说明" : "玩法");
    if (g.page_key) g.page_key->labels().at(0)->set_text(attributes ? "玩法" : "属性说明");
}
}  // namespace

const std::string& attribute_note(int entry) {
    return kNotes.at(static_cast<size_t>(entry - 1));
}

const std::string& attribute_page() {
    return kPage;
}

void build_attribute_notes() {
    g = Notes{};
    // Over each figure of the character panel, a key that nothing shows. The keys hang
    // beside the panel, not under it: the panel's own buttons keep their places in its list.
    Node* panel = zhuye::arry_image.at(+image::hero_panel);
    Node* keys = node(panel->parent(), "note_keys", panel->pos().x, panel->pos().y, 0, 0);
    auto labels = panel->labels();
    for (size_t k = 1; k <= 8 && k < labels.size(); ++k) {
        Node* l = labels[k];
        Node* b =
            node(keys, "note_key" + std::to_string(k), l->pos().x, l->pos().y, l->w(), l->h());
        b->edit_image() = ui::Image{rgb(0, 0, 0, 0), Shape::none, 0, {}, false};
        b->button = ui::Button{};
    }
    // The help panel's second page, and the key that turns between the two.
    Node* help = zhuye::arry_but.at(+but::help);
    for (Node* l : help->labels()) {
        if (l->name == "help_text") g.help_text = l;
        if (l->name == "help_title") g.help_title = l;
    }
    if (g.help_text) g.play_page = g.help_text->text();
    Node* card = help->children().front().get();
    Node* key = image(card, "help_page", -300, -476, 220, 90, rgb(58, 64, 90), Shape::rounded, 20);
    key->button = ui::Button{};
    image(key, "help_page_edge", 0, 0, 220, 90, rgb(120, 110, 88), Shape::frame, 2);
    label(key, "help_page_caption", 0, 0, 200, 70, "属性说明", 32, kText, Align::center, true);
    g.page_key = key;
}

void wire_attribute_notes() {
    g.keys = nullptr;
    for (auto& c : zhuye::arry_image.at(+image::hero_panel)->parent()->children())
        if (c->name == "note_keys") g.keys = c.get();
    if (!g.keys) return;
    for (Node* b : g.keys->buttons()) {
        if (!b->name.starts_with("note_key")) continue;
        int entry = std::stoi(b->name.substr(8));
        b->button->on_click.push_back([entry] {
            click_sound();
            globe::text_dis_f(attribute_note(entry), 80);
        });
    }
    if (g.page_key)
        g.page_key->button->on_click.push_back([] {
            click_sound();
            show_page(!g.on_attributes);
        });
    // The help panel opens on its first page.
    zhuye::arry_but.at(+but::open_help)->button->on_click.push_back([] { show_page(false); });
}

}  // namespace fz::layout
