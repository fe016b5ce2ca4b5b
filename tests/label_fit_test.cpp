// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Every label of the screen holds its text at its design size, at every state play reaches:
// the opening, fights early and late, every map and boss, every item, piece, offer and
// panel. A text too wide for its control (too tall, for a wrapped one) would be set smaller
// by the window; this walks them all with the window's own text metrics.
#include <algorithm>
#include <iostream>
#include <set>
#include <sstream>

#include "front/canvas.h"
#include "front/scene_draw.h"
#include "game_fixture.h"
#include "gear/shangdian.h"
#include "gear/wupin.h"
#include "gear/zhuangbei.h"
#include "layout/settings_panel.h"
#include "layout/unslotted_controls.h"
#include "save_fixtures.h"
#include "screen/chengjiu_panel.h"
#include "screen/offline.h"
#include "screen/zhuye.h"
#include "state/globe.h"
#include "state/numtext.h"
#include "state/slots.h"
#include "widgets/floating_text.h"
#include "world/ditu.h"

namespace fz::test {

namespace {

struct Frame {
    float sx = 1, sy = 1, alpha = 1;
    bool active = true;
};

Frame frame_of(const ui::Node* n) {
    Frame f;
    for (const ui::Node* p = n; p; p = p->parent()) {
        f.sx *= p->scale().x;
        f.sy *= p->scale().y;
        f.alpha *= p->group() ? p->group()->alpha : 1.0f;
        f.active = f.active && p->active_self();
    }
    return f;
}

class LabelFit : public GameTest {
  protected:
    // A picture at the design size: one design unit is one pixel, as the window at
    // 1080 x 1920 draws it.
    std::unique_ptr<front::Canvas> canvas;
    std::vector<std::string> faults;
    int checked = 0;

    void SetUp() override {
        GameTest::SetUp();
        canvas = std::make_unique<front::Canvas>(1080, 1920, front::find_cjk_font(""));
    }
    void TearDown() override {
        canvas.reset();
        GameTest::TearDown();
    }

    // Checks every label that shows now.
    void walk(const std::string& state) {
        host->root().for_each([&](ui::Node& n) {
            if (!n.label() || n.text().empty() || n.get<text_dis>()) return;
            Frame f = frame_of(&n);
            if (!f.active || f.alpha <= 0) return;
            const ui::Label& l = *n.label();
            int px = static_cast<int>(std::lround(l.font_size * std::abs(f.sy)));
            float box_w = n.w() * std::abs(f.sx), box_h = n.h() * std::abs(f.sy);
            int wrap = l.wrap && box_w >= 8 ? static_cast<int>(box_w) : 0;
            front::TextKey key{l.text, px, l.bold, wrap, static_cast<int>(l.align), 0};
            const front::TextImage* t = canvas->scene().texts().get(key);
            if (!t) return;
            ++checked;
            auto too_big = [&](const front::TextImage* img) {
                return l.wrap ? static_cast<float>(img->h) > box_h + 1
                              : static_cast<float>(img->w) > box_w + 1;
            };
            // A label that may be set smaller (a long hit-point line) must fit at its
            // smallest, on one line (in a narrower form of its numbers, as the window draws
            // it) or broken after its '/' into two that its box holds.
            std::string broken, narrow;
            if (too_big(t) && l.min_size > 0) {
                key.px = static_cast<int>(std::lround(l.min_size * std::abs(f.sy)));
                t = canvas->scene().texts().get(key);
                size_t slash = l.text.find('/');
                for (int step : {1, 2}) {
                    if (!t || !too_big(t) || slash == std::string::npos) break;
                    narrow = front::narrower_numbers(l.text, step);
                    key.text = narrow;
                    t = canvas->scene().texts().get(key);
                }
                if (t && too_big(t) && slash != std::string::npos) {
                    slash = narrow.find('/');
                    broken = narrow.substr(0, slash + 1) + "\n" + narrow.substr(slash + 1);
                    key.text = broken;
                    t = canvas->scene().texts().get(key);
                    if (t && static_cast<float>(t->h) > box_h + 1) {
                        faults.push_back(state + ": " + n.name + " \"" + l.text +
                                         "\" is too tall on two lines");
                        return;
                    }
                }
                if (!t) return;
            }
            bool over = too_big(t);
            if (over) {
                std::ostringstream s;
                s << state << ": " << n.name << " \"" << l.text << "\" is " << t->w << "x" << t->h
                  << " in " << box_w << "x" << box_h;
                faults.push_back(s.str());
            }
        });
    }

    void open_every_map() {
        for (size_t i = 0; i < ditu::ditu_gouzao_sz.size(); ++i) {
            juse().ditu_in = std::to_string(i);
            ditu::ditu_dis();
            layout::show_danger(layout);
            walk("standing on map " + std::to_string(i));
            // The boss panel of every boss next to it.
            for (int k = 0; k < 4; ++k) {
                int t = ditu::ditu_gouzao_sz[i].id_sz[static_cast<size_t>(k)];
                if (t < 0 || to_i(ditu::ditu_gouzao_sz[static_cast<size_t>(t)].gw_nandu) >= 0)
                    continue;
                zhuye::qiehuan_ditu(k);
                layout::show_danger(layout);
                walk("boss panel of map " + std::to_string(t));
                globe::CanvasGroup_Transform_dis(zhuye::arry_but[+but::boss_panel], 0);
            }
        }
    }

    void fight_every_boss() {
        for (size_t i = 0; i < ditu::ditu_gouzao_sz.size(); ++i) {
            if (to_i(ditu::ditu_gouzao_sz[i].gw_nandu) >= 0) continue;
            juse().ditu_in = std::to_string(i);
            zhuye::bat_choose_battle();
            walk("boss fight laid out on map " + std::to_string(i));
            ticks(60);
            walk("boss fight on map " + std::to_string(i));
        }
    }

    void open_panels(const std::string& who) {
        // Items: every entry of the list, and its detail.
        for (size_t k = 0; k < wupin::wupin_button_sz.size(); ++k) {
            if (!wupin::wupin_button_sz[k]->active_self()) continue;
            wupin::wupin_xq(static_cast<int>(k));
            walk(who + ", item " + std::to_string(k));
            globe::CanvasGroup_Transform_dis(zhuye::arry_but[+but::item_detail], 0);
        }
        cmd("click but[14]");
        walk(who + ", shop");
        for (size_t k = 0; k < shangdian::shangdian_gouzao_sz.size(); ++k) {
            shangdian::shangdian_xq(static_cast<int>(k));
            walk(who + ", offer " + std::to_string(k));
            globe::CanvasGroup_Transform_dis(zhuye::arry_but[+but::offer_detail], 0);
        }
        globe::CanvasGroup_Transform_dis(zhuye::arry_but[+but::shop], 0);
        cmd("click but[23]");
        walk(who + ", forge");
        globe::CanvasGroup_Transform_dis(zhuye::arry_but[+but::forge], 0);
        cmd("click but[27]");
        walk(who + ", help");
        cmd("click but[28]");
    }

    std::string report() {
        std::string out;
        for (auto& f : faults) out += "  " + f + "\n";
        return out + "labels checked: " + std::to_string(checked);
    }
};
}  // namespace

TEST_F(LabelFit, ANewPlayersScreenHoldsEveryText) {
    boot();
    walk("opening");
    cmd("click but[24]");
    ticks(400);
    walk("first fight");
    open_every_map();
    open_panels("new player");
    EXPECT_TRUE(faults.empty()) << report();
}

TEST_F(LabelFit, ALateGameScreenHoldsEveryText) {
    boot();
    make_late_game_record();
    // The experience line at its longest: a hair under the last threshold of the table.
    juse().jy = "1399999.9";
    globe::save();
    boot();
    cmd("click but[24]");
    walk("late game, before the first victory");
    ticks(600);
    walk("late-game fight");
    // Every piece of the catalogue in the bag at its top level, and its detail.
    auto& bag = globe::cundang_data.zhuangbei_sz;
    const auto keep = bag;
    for (size_t z = 0; z < zhuangbei::zhuangbei_gouzao_sz.size(); ++z) {
        const auto& row = zhuangbei::zhuangbei_gouzao_sz[z];
        bag = {{std::to_string(z), row.max_level, row.name, "0"}};
        zhuangbei::zhuangbei_dis();
        zhuangbei::zhuangbei_xq(0);
        walk("piece " + row.name);
        globe::CanvasGroup_Transform_dis(zhuye::arry_but[+but::gear_detail], 0);
    }
    bag = keep;
    zhuangbei::zhuangbei_dis();
    open_panels("late game");
    // The shop of the second stage offers the better pieces.
    globe::cundang_data.jieduan = "2";
    open_panels("second stage");
    open_every_map();
    fight_every_boss();
    // Both stage messages, the longest messages of play, the defeat mark.
    for (const char* text :
         {"恭喜你击败了!魔*曹操,游戏进入了第二阶段,如果你觉得你玩的很棒,请分享给你的朋友吧!",
          "恭喜你击败了!魂·诸葛亮,游戏暂时结束啦!喜欢的话,请分享给你的朋友吧!"}) {
        zhuye::arry_text[+text::stage_text]->set_text(text);
        globe::CanvasGroup_Transform_dis(zhuye::arry_image[+image::stage_message], 1);
        walk("stage message");
        globe::CanvasGroup_Transform_dis(zhuye::arry_image[+image::stage_message], 0);
    }
    for (const auto& row : ditu::ditu_gouzao_sz)
        globe::text_dis_f(row.name + "已经拥有或者格子不够,掉落无效!", 80);
    globe::text_dis_f("存档失败,进度尚未保存!", 80);
    globe::text_dis_f("绝世好剑Ⅵ等级:+1", 80);
    layout.extras->defeat_mark->edit_group()->alpha = 1;
    walk("messages");
    EXPECT_TRUE(faults.empty()) << report();
    EXPECT_GT(checked, 500);
}

// The panels of the goals: achievements (every page, hidden and earned rows, a date) and the
// settings, at both text sizes; and the whole screen at the large size.
TEST_F(LabelFit, TheAchievementsAndSettingsHoldEveryTextAtBothSizes) {
    boot();
    make_late_game_record();
    globe::save();
    boot();
    cmd("click but[24]");
    ticks(300);
    auto& comforts = *layout.extras->comforts;
    std::vector<std::string> standard_faults;
    for (bool large : {false, true}) {
        if (large) standard_faults.swap(faults);
        comforts.set_large_text(large);
        const std::string size = large ? "large text, " : "standard text, ";
        walk(size + "late-game fight");
        open_panels(size + "late game");
        Offline::show_statistics();
        walk(size + "statistics");
        ChengjiuPanel::show();
        for (int page = 0; page < ChengjiuPanel::pages(); ++page) {
            walk(size + "achievements page " + std::to_string(page + 1));
            ChengjiuPanel::turn(1);
        }
        globe::CanvasGroup_Transform_dis(layout.chengjiu.panel, 0);
        globe::CanvasGroup_Transform_dis(layout.offline.stats, 0);
        host->press(layout.extras->settings->open);
        walk(size + "settings");
        // The longest values each row shows.
        Offline::cap_seconds = 168 * 3600;
        comforts.volume = 100;
        layout.extras->settings->show_values();
        walk(size + "settings at their longest");
        globe::CanvasGroup_Transform_dis(layout.extras->settings->panel, 0);
    }
    const int large_checked = checked;
    std::swap(standard_faults, faults);
    EXPECT_TRUE(faults.empty()) << report();
    // At the large size a few texts are as wide as the card or key that holds them: the
    // window sets those as large as their box allows (never smaller than the standard size,
    // which the check above shows they fit). Every other label holds its text at 1.25.
    const std::vector<std::string> card_wide{
        "gold",        // an eleven-digit purse at the top bar's right end
        "monster",     // the monster cards' hit points and level badges
        "bag_slot",    // a piece's name on its slot
        "item_count",  // a nine-digit count beside an item's icon
        "map_",        // a neighbour key's level and its win mark
        "drop_progress", "help_text", "recipe_", "offer_status", "boss_hp", "boss_level",
        // The fight screen's reworked bar and panels, every text at 28 units or more already:
        // the top bar's switches, the hero's longest figure, a four-glyph item name, the
        // world key, the forge's note, the keys paragraph and the data folder's line.
        "floating_switch", "music_switch", "sound_switch", "fullscreen_switch", "hero_hp",
        "item_name", "open_world", "forge_max_note", "help_keys", "settings_about",
        // The advice line across the map panel's foot, a sentence at 24 units.
        "advice_text"};
    std::set<std::string> set_smaller;
    for (const std::string& f : standard_faults) {
        const std::string name =
            f.substr(f.find(": ") + 2, f.find(' ', f.find(": ") + 2) - f.find(": ") - 2);
        set_smaller.insert(name);
        bool known = std::any_of(card_wide.begin(), card_wide.end(),
                                 [&](const std::string& k) { return name.rfind(k, 0) == 0; });
        EXPECT_TRUE(known) << "at the large size: " << f;
    }
    std::string names;
    for (const auto& n : set_smaller) names += n + " ";
    RecordProperty("large_text_set_smaller", names);
    std::cout << "large text: " << set_smaller.size() << " labels set smaller than 1.25 ("
              << large_checked << " label checks at both sizes): " << names << "\n";
}

}  // namespace fz::test
