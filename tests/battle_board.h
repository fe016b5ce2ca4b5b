// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A battle board built by hand on a fresh host: fighter cards shaped as the screen design
// makes them (ten images, three labels, fighter and fade), a combat-number template and a
// scripted random source, so battle rules can be checked without the catalogues.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "game_fixture.h"
#include "platform/host.h"
#include "platform/random.h"
#include "screen/zhuye.h"
#include "state/fight_number.h"
#include "state/globe.h"
#include "widgets/floating_text.h"

namespace fz::test {

// A combat number as it floats: text, colour, start and drift, and the number its label
// carries (none: carried false).
struct Number {
    std::string text;
    ui::Color color;
    float x = 0, y = 0, drift = 0;
    bool carried = false;
    FightNumber number;
};

// A fighter record with the numbers the hit rules read; the rest is filled with zeros.
inline shuxing_obj fighter(const std::string& atk, const std::string& def, const std::string& hp,
                           const std::string& maxhp) {
    shuxing_obj r;
    r.level = "1.0";
    r.atk = atk;
    r.def = def;
    r.hp = hp;
    r.maxhp = maxhp;
    r.sudu = "0";
    r.dsudu = "0";
    r.cri = "0";
    r.crish = "0";
    r.xixue = "0";
    r.zhenshang = "0";
    r.fantan = "0";
    return r;
}

class BoardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::set_host(&host);
        zhuye::reset_all();
        host.set_data_folder(dir.path);
        auto r = std::make_unique<platform::ScriptedRandom>(std::deque<double>{});
        rnd = r.get();
        host.set_random(std::move(r));

        number_tpl.edit_label() = ui::Label{};
        number_tpl.edit_group() = ui::PanelGroup{1, false, false};
        number_tpl.add_behaviour(std::make_unique<text_dis>());
        globe::g_arry_text = {&number_tpl};

        hero = card("hero");
        monster = card("monster");
        globe::battle_sz = {{hero}, {monster}};
        fighter_of(hero)->p_shuxing.bat_sty = 0;
        fighter_of(monster)->p_shuxing.bat_sty = 1;
    }
    void TearDown() override {
        zhuye::reset_all();
        platform::set_host(nullptr);
    }

    Node* card(const std::string& name) {
        Node* c = host.root().add(name);
        c->button = ui::Button{};
        c->edit_image() = ui::Image{};
        c->edit_group() = ui::PanelGroup{};
        for (int k = 1; k <= 8; ++k)
            c->add(name + "_image" + std::to_string(k))->edit_image() = ui::Image{};
        for (int k = 0; k < 3; ++k)
            c->add(name + "_label" + std::to_string(k))->edit_label() = ui::Label{};
        // The anchor comes after the labels, as on the screen, so pooled numbers stay last.
        c->add(name + "_anchor")->edit_image() = ui::Image{};
        c->add_behaviour(std::make_unique<battle>());
        c->add_behaviour(std::make_unique<jianyin2>());
        return c;
    }
    static battle* fighter_of(Node* c) { return c->get<battle>(); }
    static jianyin2* fade_of(Node* c) { return c->get<jianyin2>(); }
    static Node* bar(Node* c) { return c->images().at(2); }
    static Node* anchor(Node* c) { return c->images().at(9); }
    static std::string hp_text(Node* c) { return c->labels().at(0)->text(); }

    // The combat numbers now floating under a card, in pool order.
    static std::vector<Number> numbers(Node* c) {
        std::vector<Number> out;
        for (auto& e : anchor(c)->children()) {
            if (e->alpha() != 1.0f) continue;
            auto* td = e->get<text_dis>();
            const FightNumber* n = shown_number(*e);
            out.push_back({e->text(), e->label()->color, td->x_qs, td->y_qs, td->yxx, n != nullptr,
                           n ? *n : FightNumber{}});
        }
        return out;
    }
    static std::vector<std::string> texts(const std::vector<Number>& ns) {
        std::vector<std::string> out;
        for (auto& n : ns) out.push_back(n.text);
        return out;
    }

    void draws(std::initializer_list<double> v) {
        for (double d : v) rnd->push(d);
    }

    TempDir dir;
    platform::Host host;
    platform::ScriptedRandom* rnd = nullptr;
    ui::Node number_tpl{"number_template"};
    Node* hero = nullptr;
    Node* monster = nullptr;
};

}  // namespace fz::test
