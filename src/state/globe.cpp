// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Fixed tables of the global state.
#include "state/globe.h"

#include <algorithm>
#include <stdexcept>

#include "platform/folder_lock.h"
#include "platform/host.h"
#include "platform/log.h"
#include "state/chengjiu.h"
#include "state/numtext.h"
#include "state/save_fit.h"
#include "state/save_store.h"
#include "state/slots.h"
#include "state/tables/ditu_table.h"
#include "state/tally.h"

namespace fz {

int map_index(const juese_data& j) {
    if (!is_int(j.ditu_in)) return -1;
    const int m = to_i(j.ditu_in);
    return m >= 0 && static_cast<size_t>(m) < kDituTable.size() ? m : -1;
}

namespace {
constexpr ui::Color rgb(int r, int g, int b) {
    return ui::Color{r / 255.0f, g / 255.0f, b / 255.0f, 1};
}
}  // namespace

const std::array<std::string, 6> globe::gonglve{
    "泣血可以通过击败小怪来升级哦!", "吞虹剑可以在铁匠铺合成哦!",
    "追月弓可以在铁匠铺合成哦!",     "磐石可以在铁匠铺合成哦!",
    "遇强则强可以在铁匠铺合成哦!",   "每个小怪地图都可以掉落果实哦!"};

const std::array<ui::Color, 5> globe::clo_sz_zb{
    rgb(152, 152, 152), rgb(101, 133, 98), rgb(191, 174, 113), rgb(133, 83, 72), rgb(188, 56, 59)};
const std::array<ui::Color, 5> globe::clo_sz_zb_k{
    rgb(255, 255, 255), rgb(42, 227, 93), rgb(255, 246, 0), rgb(255, 30, 0), rgb(188, 56, 59)};

namespace {
std::array<std::string, 88> make_jy() {
    const char* first[] = {
        "5",      "10",     "50",      "100",     "180",     "250",    "350",    "480",    "600",
        "750",    "1000",   "1200",    "1450",    "1700",    "2000",   "2400",   "2800",   "3200",
        "3600",   "4000",   "4500",    "5000",    "5500",    "6500",   "7500",   "8000",   "10000",
        "11000",  "13000",  "15000",   "18000",   "20000",   "24000",  "28000",  "32000",  "40000",
        "50000",  "60000",  "70000",   "80000",   "90000",   "100000", "200000", "400000", "600000",
        "800000", "900000", "1000000", "1100000", "1200000", "1300000"};
    std::array<std::string, 88> t;
    size_t i = 0;
    for (const char* s : first) t[i++] = s;
    while (i < t.size()) t[i++] = "1400000";
    return t;
}
}  // namespace

const std::array<std::string, 88> globe::jy_sz = make_jy();

const std::string& jy_threshold(int level) {
    if (level < 1) throw std::out_of_range("level below 1: " + std::to_string(level));
    size_t i = std::min<size_t>(static_cast<size_t>(level), globe::jy_sz.size()) - 1;
    return globe::jy_sz[i];
}

void globe::save() {
    // Held saves (time away) leave the achievements to the clock's judgements and to the
    // one save at the end.
    if (save_holds > 0) return;
    // What this save keeps may earn an achievement; its date goes into the same save.
    chengjiu::judge();
    if (saves_stopped) return;
    // Another game took the folder (its lock file was deleted or replaced under this one):
    // its progress is on disk now, and this session must not write over it.
    if (!platform::FolderLock::saves_allowed(platform::host().data().path())) {
        saves_stopped = true;
        platform::log_error("another game holds the data folder {} now; this one saves no more",
                            platform::host().data().path());
        if (g_arry_text.size() > +text::message_template && g_funqin_sz.size() > +box::messages)
            text_dis_f("另一个方志正在使用此存档,本局不再保存", 80);
        return;
    }
    AwayClock::stamp(cundang_data);
    // A save that fails must not end the operation that made the progress: the record
    // stays in memory, the old file stays whole, and the next save tries again.
    try {
        save_fitted(cundang_data);
    } catch (const UnreadableSave& e) {
        // Nothing the player does next is likely to shrink the record: one word is enough,
        // and the later saves keep trying quietly.
        if (SaveFit::told) return;
        SaveFit::told = true;
        platform::log_error("save not written, it would not read back ({}); the last save is kept",
                            e.what());
        if (g_arry_text.size() > +text::message_template && g_funqin_sz.size() > +box::messages)
            text_dis_f("存档超出上限,未能保存,已保留上一次的存档", 80);
    } catch (const std::exception& e) {
        platform::log_error("save failed, progress kept in memory only: {}", e.what());
        if (g_arry_text.size() > +text::message_template && g_funqin_sz.size() > +box::messages)
            text_dis_f("存档失败,进度尚未保存!", 80);
    }
}

HeldSaves::~HeldSaves() {
    // A reset of the game state in between has dropped every hold already.
    if (globe::save_holds > 0) --globe::save_holds;
}

void globe::reset() {
    save_holds = 0;
    saves_stopped = false;
    SaveFit::told = false;
    battle_bool = false;
    battle_sz.clear();
    g_arry_but.clear();
    g_arry_image.clear();
    g_arry_text.clear();
    g_funqin_sz.clear();
    texts_list.clear();
    cunjia_jiami = "1";
    cundang_data = dang{};
    bat_ditu_in = "0";
}

}  // namespace fz
