// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a victory pays: kill experience of the growth weapons, gold, experience and one
// level at most, a fruit within the map's cap, boss drops and the two stage bosses. Every
// victory ends with a save.
#include "battle/victory.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "battle/battle.h"
#include "battle/card.h"
#include "battle/lanes.h"
#include "gear/wupin.h"
#include "gear/zhuangbei.h"
#include "platform/host.h"
#include "state/changes.h"
#include "state/globe.h"
#include "state/numtext.h"
#include "state/panel_children.h"
#include "state/slots.h"
#include "state/tally.h"
#include "world/ditu.h"
#include "world/drop_line.h"

namespace fz {

namespace {
using platform::host;
using platform::Sound;

// zid is matched as text against the pieces in the bag and is also turned into a number to index
// zhuangbei_gouzao_sz, so it has to be a plain number that names a row there.
struct KillWeapon {
    const char* zid;
    const char* name;  // its number reads name+1
    float start_y;
};
// The position in this list matters: entry k shows its number in RewardLanes::weapons[k], so
// reordering the entries moves the numbers to other lanes, and a new entry needs a lane slot of
// its own.
constexpr std::array<KillWeapon, 4> kKillWeapons{{
    {"3", "泣血", -40},
    {"5", "狂骨", -60},
    {"7", "迅捷", -60},
    {"14", "方天戟", -60},
}};

// A negative index becomes a huge size_t in the cast, so at() throws instead of reading outside
// the table.
const ditu_gouzao& map_row(int i) {
    return ditu::ditu_gouzao_sz.at(static_cast<size_t>(i));
}

const std::string& item_name(int wid) {
    return wupin::wupin_gouzao_sz.at(static_cast<size_t>(wid)).name;
}

void stage_cleared(const std::string& message) {
    Tally::stage_cleared();
    host().audio().play(Sound::achievement);
    globe::g_arry_text.at(+text::stage_text)->set_text(message);
    globe::CanvasGroup_Transform_dis(globe::g_arry_image.at(+image::stage_message), 1);
    // While battle_bool is false bat_guancha returns at once, so no new fight is laid out behind
    // the message.
    globe::battle_bool = false;
}

// Two maps are in play: `fought`, where the fight was laid out, decides whether a stage ends,
// while the drop is read from row m, the map the character is on now.
void boss_victory(const ditu_gouzao& fought, int m) {
    auto& d = globe::cundang_data;
    Tally::kill(0, 0);
    host().audio().play(Sound::kill);
    if (fought.kind == MapKind::stage_one_end) {
        // The stage is only ever raised: a character already at stage 2 who beats this boss again
        // keeps 2.
        if (to_i(d.jieduan) <= 0) d.jieduan = "1";
        stage_cleared(
            "恭喜你击败了!魔*曹操,游戏进入了第二阶段,如果你觉得你玩的很棒,请分享给你的朋友吧!");
    } else if (fought.kind == MapKind::stage_two_end) {
        if (to_i(d.jieduan) <= 1) d.jieduan = "2";
        stage_cleared("恭喜你击败了!魂·诸葛亮,游戏暂时结束啦!喜欢的话,请分享给你的朋友吧!");
    } else {
        const ditu_gouzao& here = map_row(m);
        // diao_lv works as a percentage: with 30, the draws 0 to 29 pay and the others give
        // nothing.
        if (host().random().range(0, 100) < to_i(here.diao_lv)) {
            if (here.diao_style == "wq") {
                if (!zhuangbei::add_zb(here.diao_id)) {
                    globe::text_dis_f(here.name + "已经拥有或者格子不够,掉落无效!", 80);
                    // The line above names the map; this one names what was lost.
                    globe::text_dis_f("未能收下:" + zhuangbei::catalogue_row(here.diao_id).name,
                                      80);
                }
            } else {
                int wid = to_i(here.diao_id);
                wupin::add_wp(wid, 1);
                host().audio().play(Sound::drop);
                globe::text_dis_f(item_name(wid) + "+1", 80);
                wupin::wupin_dis();
            }
        }
    }
    globe::save();
}

// Each listed weapon found in the bag gains one experience per kill. Only the first piece with a
// matching zid grows; a second copy gets nothing.
void grow_kill_weapons(Node* hero_anchor) {
    auto& bag = globe::cundang_data.zhuangbei_sz;
    for (size_t k = 0; k < kKillWeapons.size(); ++k) {
        const KillWeapon& w = kKillWeapons[k];
        class_zb* piece = nullptr;
        for (auto& p : bag)
            if (p.zid == w.zid) {
                piece = &p;
                break;
            }
        if (!piece) continue;
        const gouzao_zb& row = zhuangbei::zhuangbei_gouzao_sz.at(static_cast<size_t>(to_i(w.zid)));
        // A piece at its highest level is passed over entirely: no experience is stored and no
        // number floats up.
        if (to_i(piece->level) >= to_i(row.max_level)) continue;
        // A stored experience at the 32-bit end stays there instead of wrapping.
        int64_t x =
            std::min<int64_t>(int64_t{to_i(piece->jy)} + 1, std::numeric_limits<int32_t>::max());
        int need = to_i(row.need_jy);
        // The level comes only when the need is exceeded, not when it is met. With a need of 100,
        // a piece at 99 goes to 100 and stays; the next kill makes 101, which gives a level and
        // leaves 1.
        if (x > need) {
            x -= need;
            piece->level = itext(to_i(piece->level) + 1);
            Changes::strength_changed();
            zhuangbei::zhuangbei_dis();
        }
        Node* lane = RewardLanes::weapons[k] ? RewardLanes::weapons[k] : hero_anchor;
        battle::sh_hp({NumberKind::weapon_kill, 1, w.name}, lane, 0, w.start_y, kGainGreen, 0);
        piece->jy = itext(x);
    }
}

// Pays at most one fruit for a kill on map n. The kind is picked evenly from what ret_srt() lists
// as open; with nothing open, a notice floats up in place of the item and nothing is added or
// counted.
void drop_fruit(Node* hero_anchor, int n) {
    // Draws of 0 to 199 out of 1000 go on, so about one kill in five gets as far as a fruit.
    if (host().random().range(0, 1000) > 199) return;
    Node* lane = RewardLanes::drops ? RewardLanes::drops : hero_anchor;
    std::vector<int> open = battle::ret_srt();
    if (open.empty()) {
        battle::sh_hp({NumberKind::drops_full, 0, {}}, lane, 0, 20, kRewardBlue, 0);
        return;
    }
    int k = host().random().range(0, static_cast<int>(open.size()));
    int i = open[static_cast<size_t>(k)];
    // Fruit i is item i + 2 in the item table, so fruit 0 is item 2. The name shown below uses the
    // same shift, while the counter uses plain i.
    wupin::add_wp(i + 2, 1);
    host().audio().play(Sound::drop);
    wupin::wupin_dis();
    // Counts this fruit for map n. It goes up together with the item, so the count and the bag
    // change in the same victory.
    auto& counter =
        globe::cundang_data.diaoluo.at(static_cast<size_t>(n)).ls_sz.at(static_cast<size_t>(i));
    counter = itext(to_i(counter) + 1);
    battle::sh_hp({NumberKind::item_drop, 1, item_name(i + 2)}, lane, 0, 20, kRewardBlue, 0);
    battle::ret_srt();
}

// Pays for one felled monster, at index wz of the enemy side, by the number n of the fight's map.
// The numbers for gold and experience start from the place of that monster's card.
void ordinary_victory(Node* hero_card, int wz, int n) {
    Node* hero_anchor = card_anchor(hero_card);
    host().audio().play(Sound::kill);
    grow_kill_weapons(hero_anchor);

    const Node* beaten = globe::battle_sz.at(1).at(static_cast<size_t>(wz));
    const ui::Vec3 at = beaten->pos();
    Node* rewards = globe::g_arry_image.at(+image::reward_anchor);

    // Gold and experience both follow the map number plus one: map 0 pays 1 of each, map 9 pays
    // 10.
    int g = n + 1;
    // Asked before the gold is added, since adding changes the room left. It only tells the
    // player; add_wp is called with the whole amount either way.
    if (wupin::room(0) < g) wupin::tell_gold_full();
    wupin::add_wp(0, g);
    battle::sh_hp({NumberKind::gold, static_cast<double>(g), {}}, rewards, at.x, at.y, kRewardBlue,
                  0);
    wupin::wupin_dis();

    float e = static_cast<float>(n + 1);
    battle::sh_hp({NumberKind::experience, e, {}}, rewards, at.x, at.y + 40, kRewardBlue, 0);

    auto& me = juse();
    float x = to_f(me.jy) + e;
    int level = to_i(me.level);
    // Only one level per victory, even when the remainder would pay for the next.
    float need = to_f(jy_threshold(level));
    // Meeting the threshold is enough here, unlike for the weapons above. With a threshold of 100,
    // 95 experience and 10 gained, x is 105: one level is added and 5 carries over.
    if (x >= need) {
        if (level < std::numeric_limits<int32_t>::max()) {
            x -= need;
            ++level;
            me.level = itext(level);
            host().audio().play(Sound::level_up);
            Changes::strength_changed();
        } else {
            // The last level there is: the experience bar stays full.
            x = need;
        }
    }

    drop_fruit(hero_anchor, n);

    Tally::kill(g, n + 1);
    me.jy = f1(x);
    show_hero_line(hero_line::level, "等级:" + me.level);
    // `level` is already the new one after a level-up, so the line shows the threshold of the
    // level now being worked on.
    show_hero_line(hero_line::exp, "经验:" + me.jy + "/" + jy_threshold(level));
    // Saved last, once gold, fruit, counters, level and experience are all written.
    globe::save();
}
}  // namespace

void victory_rewards(Node* hero_card, int wz) {
    // bat_ditu_in was noted when the enemies were built, so n stays the fight's map even if the
    // character has since moved to another, m.
    int n = to_i(globe::bat_ditu_in);
    int m = to_i(juse().ditu_in);
    const ditu_gouzao& fought = map_row(n);
    // The last enemy of the wave fell: the map is one the character has won, and the save
    // this victory ends with keeps it.
    bool wave_won = globe::battle_sz.size() == 2;
    if (wave_won)
        for (Node* e : globe::battle_sz[1])
            wave_won = wave_won && to_f(card_fighter(e)->p_shuxing.hp) <= 0;
    if (wave_won) note_won_map(globe::cundang_data.away(), n);
    // A negative gw_nandu marks a boss map, the same test bat_choose_battle uses to lay out the
    // fight.
    const bool boss = to_i(fought.gw_nandu) < 0;
    if (wave_won && boss) note_boss_win(globe::cundang_data.away(), n);
    if (boss)
        boss_victory(fought, m);
    else
        ordinary_victory(hero_card, wz, n);
}

std::vector<int> battle::ret_srt() {
    return world::ret_srt();
}

}  // namespace fz
