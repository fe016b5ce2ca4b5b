// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// zhuye's operations whose work belongs to a lower subsystem: the battle director and set-up
// (battle), the map moves (world), the forge (gear), and the network time, age check and
// login (outside). Each hands over what only the screen
// has: its controls, the character it computes and shows, the neighbour it keeps.
#include "battle/setup.h"
#include "gear/forge.h"
#include "outside/age_check.h"
#include "outside/network_time.h"
#include "screen/boss_panel.h"
#include "screen/offline.h"
#include "screen/zhuye.h"
#include "world/map_switch.h"

namespace fz {

namespace {
battle_setup::ScreenSide screen() {
    return {[] {
        shuxing_obj me = zhuye::chushihua_juese();
        zhuye::juese_xinxi(me);
        return me;
    }};
}
}  // namespace

void zhuye::bat_guancha() {
    battle_setup::bat_guancha(screen());
}
void zhuye::bat_choose_battle() {
    battle_setup::bat_choose_battle(screen());
}
void zhuye::cz_battle() {
    battle_setup::cz_battle(screen());
}
void zhuye::cz_battle_boss() {
    battle_setup::cz_battle_boss(screen());
}
void zhuye::chishuhua_battle(int e_b) {
    battle_setup::chishuhua_battle(e_b, screen());
}
shuxing_obj zhuye::chushihua_enemy() {
    return battle_setup::chushihua_enemy();
}
std::string zhuye::suiji_shu(std::vector<std::string>& shuzu) {
    return battle_setup::suiji_shu(shuzu);
}

void zhuye::qiehuan_ditu(int direction) {
    world::qiehuan_ditu(
        direction, next_in, [] { cz_battle(); }, [](int t) { boss_panel::show(t); });
}
void zhuye::enter_boss_map() {
    world::enter_boss_map(next_in, arry_but, [] { cz_battle_boss(); });
}

void zhuye::hecheng(int k) {
    forge::hecheng(k);
}
bool zhuye::wuqi_hg(int zid) {
    return forge::wuqi_hg(zid);
}
void zhuye::wuqi_xiaohui(int zid) {
    forge::wuqi_xiaohui(zid);
}

void zhuye::net_work() {
    if (!time_page) return;  // start() reads the machine's clock once the record is in
    outside::fetch_network_time(url, Offline::network_time_arrived, Offline::without_time_page);
}
void zhuye::shimingrenzheng() {
    if (!shiming) return;
    outside::start_age_check();
}
void zhuye::shiming_fun() {
    if (!shiming) return;
    outside::start_login([] { shimingrenzheng(); });
}

}  // namespace fz
