// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The boss panel's one writer.
#include "screen/boss_panel.h"

#include "battle/enemy.h"
#include "gear/drop_room.h"
#include "gear/zhuangbei.h"
#include "state/globe.h"
#include "state/panel_children.h"
#include "state/slots.h"
#include "world/ditu.h"

namespace fz::boss_panel {

namespace {
// Turns a map number into the boss panel's texts, reading the map table afresh on each call and
// keeping no state. The two text functions go through map_row and answer a number outside the
// table with an empty string. The show function is stricter and throws for such a number.
const ditu_gouzao* map_row(int i) {
    const auto& rows = ditu::ditu_gouzao_sz;
    if (i < 0 || static_cast<size_t>(i) >= rows.size()) return nullptr;
    return &rows[static_cast<size_t>(i)];
}
}  // namespace

void show(int map) {
    // at() throws before the panel is touched; a negative number becomes a huge index and throws
    // too.
    const ditu_gouzao& target = ditu::ditu_gouzao_sz.at(static_cast<size_t>(map));
    Node* panel = globe::g_arry_but.at(+but::boss_panel);
    text_of(panel, boss_text::name)->set_text(target.gw_name);
    text_of(panel, boss_text::story)->set_text(target.shuoming.value_or(""));
    globe::CanvasGroup_Transform_dis(panel, 1);
    text_of(panel, boss_text::stats)->set_text(stats_text(map));
}

std::string stats_text(int map) {
    const ditu_gouzao* row = map_row(map);
    if (!row) return "";
    shuxing_obj boss = enemy_record(*row);
    return "Lv " + boss.level + "   血量:" + boss.hp + "   攻击:" + boss.atk;
}

std::string drop_warning(int map) {
    const ditu_gouzao* row = map_row(map);
    // The style is tested before diao_id is used, so bag_refusal is asked about "wq" drops only.
    // The answer holds for the bag as it is now.
    if (!row || row->kind != MapKind::boss || row->diao_style != "wq") return "";
    switch (bag_refusal(row->diao_id)) {
        case BagRefusal::none:
            break;
        case BagRefusal::full:
            return "背包已满,掉落将无效";
        case BagRefusal::held:
            return "已拥有" + zhuangbei::catalogue_row(row->diao_id).name + ",掉落将无效";
    }
    return "";
}

}  // namespace fz::boss_panel
