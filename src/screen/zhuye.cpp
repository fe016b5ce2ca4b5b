// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up, the button wiring and the main fixed tick of the game's one screen.
#include "screen/zhuye.h"

#include <cstdint>
#include <limits>

#include "battle/lanes.h"
#include "gear/shangdian.h"
#include "gear/wupin.h"
#include "gear/zhuangbei.h"
#include "platform/host.h"
#include "screen/reckoning.h"
#include "state/changes.h"
#include "state/chengjiu.h"
#include "state/globe.h"
#include "state/numtext.h"
#include "state/save_guard.h"
#include "state/save_store.h"
#include "state/slots.h"
#include "state/tally.h"
#include "world/ditu.h"

namespace fz {

namespace {
using platform::host;

// Shared by the wiring helper below; it reads zhuye::anniu at each click, so a sound assigned
// later takes effect without wiring again.
void click_sound() {
    host().audio().play(zhuye::anniu);
}

// Attach a handler that plays the click sound first.
void on(Node* b, std::function<void()> fn) {
    // Refuses a node without a button while the wiring runs, so a mistake in the screen design
    // stops start-up instead of leaving a dead control.
    if (!b->button) throw std::logic_error("wiring a control that is no button: " + b->name);
    // The handler is appended and nothing is replaced: wiring the same control twice would play
    // the sound and run the action twice per click.
    b->button->on_click.push_back([fn = std::move(fn)] {
        click_sound();
        fn();
    });
}

void show(Node* n) {
    globe::CanvasGroup_Transform_dis(n, 1);
}
void hide(Node* n) {
    globe::CanvasGroup_Transform_dis(n, 0);
}

void write_clock() {
    zhuye::arry_text.at(+text::clock)->set_text("游戏时间:" + itext(globe::cundang_data.tt));
}
}  // namespace

void zhuye::draw_hint() {
    int r = host().random().range(0, static_cast<int>(globe::gonglve.size()) - 1);
    arry_text.at(+text::hint)->set_text(globe::gonglve.at(static_cast<size_t>(r)));
}

void zhuye::start(const ScreenLayout&) {
    show(arry_but.at(+but::opening));
    if (shiming) shimingrenzheng();
    host().device().keep_awake = true;
    host().device().run_in_background = true;
    wupin::chushihua_wupin();
    chushihua();
    // Runs before the record is loaded. With time_page off it returns at once, and the machine's
    // clock is read only after reload_cundang() below.
    net_work();

    globe::g_anniu = anniu;
    globe::g_attack = attack;

    reload_cundang();
    // Time away is measured from the record just loaded.
    if (!time_page) Offline::without_time_page();
    juese_xinxi(chushihua_juese());
    wupin::wupin_dis();
    ditu::ditu_dis();
    zhuangbei::zhuangbei_dis();
    write_clock();
    draw_hint();
}

// Call once per set of controls, since each call appends another handler to every button. A
// control missing from the arrays makes at() throw.
void zhuye::chushihua() {
    on(arry_but.at(+but::resume), [] {
        hide(arry_but.at(+but::resume));
        globe::battle_bool = true;
    });
    on(arry_but.at(+but::close_help), [] { hide(arry_but.at(+but::help)); });
    on(arry_but.at(+but::open_help), [] { show(arry_but.at(+but::help)); });
    on(arry_but.at(+but::start), [] {
        bat_choose_battle();
        hide(arry_but.at(+but::opening));
    });
    auto forge = arry_but.at(+but::forge)->buttons();
    // Entry 0 is skipped, so button i forges recipe slot i - 1: button 1 calls hecheng(0), button
    // 2 calls hecheng(1).
    for (size_t i = 1; i < forge.size(); ++i) {
        int k = static_cast<int>(i) - 1;
        on(forge[i], [k] { hecheng(k); });
    }
    on(arry_but.at(+but::open_forge), [] { show(arry_but.at(+but::forge)); });
    on(arry_but.at(+but::forge), [] { hide(arry_but.at(+but::forge)); });
    on(arry_but.at(+but::challenge), [] { enter_boss_map(); });
    on(arry_but.at(+but::boss_panel), [] { hide(arry_but.at(+but::boss_panel)); });
    on(arry_but.at(+but::sell), [] { zhuangbei::zhuangbei_cs(); });
    auto bag = arry_image.at(+image::bag)->buttons();
    // Checked up front because the loop indexes the buttons without bounds checks.
    if (bag.size() < 6) throw std::logic_error("the bag panel needs six slots");
    for (int k = 0; k < 6; ++k)
        on(bag[static_cast<size_t>(k)], [k] { zhuangbei::zhuangbei_xq(k); });
    on(arry_but.at(+but::gear_detail), [] { hide(arry_but.at(+but::gear_detail)); });
    on(arry_but.at(+but::buy), [] { shangdian::shangdian_goumai(); });
    on(arry_but.at(+but::offer_detail), [] { hide(arry_but.at(+but::offer_detail)); });
    on(arry_but.at(+but::open_shop), [] { shangdian::shangdian_dis(); });
    on(arry_but.at(+but::shop), [] { hide(arry_but.at(+but::shop)); });
    on(arry_but.at(+but::use_item), [] { wupin::wupin_sy(); });
    on(arry_but.at(+but::item_detail), [] { hide(arry_but.at(+but::item_detail)); });
    // The four map buttons must sit in consecutive slots from map_north, in the order north,
    // south, west, east, because the offset k is passed on as the direction.
    for (int k = 0; k < 4; ++k) on(arry_but.at(+but::map_north + k), [k] { qiehuan_ditu(k); });
}

void zhuye::reload_cundang() {
    auto& d = globe::cundang_data;
    std::optional<dang> stored = load_or_recover();
    // With no stored record, a new one is built: a level 1 character, a phrase drawn from
    // xf_pz_str and one piece of gear.
    if (stored) {
        d = std::move(*stored);
    } else {
        d = dang{};
        d.zhuangbei_sz.clear();
        d.diaoluo.clear();
        reload_juese();
        d.shijian_ = shijian{};
        suiji_shu(d.xf_pz_str);
        zhuangbei::add_zb("1");
    }
    AwayClock::loaded(d);
    Changes::strength_changed();
    while (d.wp_sz.size() < wupin::wupin_gouzao_sz.size()) d.wp_sz.push_back("0");
    // Adds four zero counters for each map the record has no row for, saving after each row. A
    // record that already has enough rows is not saved here, and surplus rows stay.
    while (d.diaoluo.size() < ditu::ditu_gouzao_sz.size()) {
        d.diaoluo.push_back(diao_luo{{"0", "0", "0", "0"}});
        globe::save();
    }
}

// Replaces only the character, putting it at level 1 with no experience on map 0; the bag, items
// and counters stay. The figures are text, as the record keeps them.
void zhuye::reload_juese() {
    juese_data j;
    j.level = "1";
    j.jy = "0";
    j.ditu_in = "0";
    globe::cundang_data.juse = j;
    Changes::strength_changed();
}

// Built for 50 ticks a second: the clock moves every 50 ticks, the hint changes every 5 clock
// steps (250 ticks), and the battle check runs every 5 ticks, ten times a second. Achievements are
// judged before the clock moves, so one earned on that tick carries the earlier time.
void zhuye::fixed_tick() {
    Tally::tick();
    chengjiu::tick();
    if (++jc_int >= 50) {
        jc_int = 0;
        // The clock stops at the end of its 32-bit range rather than run backwards.
        if (globe::cundang_data.tt < std::numeric_limits<int32_t>::max()) ++globe::cundang_data.tt;
        write_clock();
        // Counts clock steps, not ticks, because it sits inside the 50-tick branch.
        if (++jc_int2 >= 5) {
            jc_int2 = 0;
            draw_hint();
        }
    }
    if (++bat_int >= 5) {
        bat_int = 0;
        bat_guancha();
    }
}

// The settings url, time_page and shiming and the two sounds are not set here, so a test that
// changes them has to put them back.
void zhuye::reset_all() {
    globe::reset();
    wupin::reset();
    zhuangbei::reset();
    shangdian::reset();
    RewardLanes::reset();
    next_in = 0;
    jc_int = jc_int2 = bat_int = 0;
    Offline::reset();
    chengjiu::reset();
    ChengjiuPanel::reset();
    Reckonings::reset();
    // Clears only the row_entering flag; the change counts keep their values, so a watcher holding
    // an old count cannot mistake a later change for one it has seen.
    Changes::reset();
}

}  // namespace fz
