// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The character's attributes from level, bag and eaten fruit, and the character panel.
#include <array>

#include "gear/zhuangbei.h"
#include "screen/zhuye.h"
#include "state/globe.h"
#include "state/numtext.h"
#include "state/panel_children.h"
#include "state/slots.h"

namespace fz {

// Works out the character's figures as texts and writes them to the hero lines. The saved level
// goes into juese_at_level, which adds up level, bag pieces and fruit counters from
// globe::cundang_data; juese_xinxi prints a finished record. Nothing is cached here, so a changed
// save shows once both steps run again. The save must hold a juse, since value() throws without
// one.
shuxing_obj zhuye::chushihua_juese() {
    return juese_at_level(to_f(globe::cundang_data.juse.value().level));
}

shuxing_obj zhuye::juese_at_level(float L) {
    const dang& d = globe::cundang_data;
    // Single precision throughout, summed in this order, so the texts match to the digit.
    float atk = globe::xishu[0] * L;
    float hp = globe::xishu[2] * L;
    float def = globe::xishu[3] * L;
    float sudu = 50;
    float xixue = 0, cri = 0, d_swei = 0, zhenshang = 0;
    for (const class_zb& p : d.zhuangbei_sz) {
        const auto& e = zhuangbei::catalogue_row(p.zid).add_sx;
        // A row's figure counts once per level of the piece: 5 attack at level 4 adds 20. Rows run
        // attack, defence, health, while xishu has health before defence.
        const float lp = to_f(p.level);
        atk += to_f(e[0]) * lp;
        def += to_f(e[1]) * lp;
        hp += to_f(e[2]) * lp;
        xixue += to_f(e[3]) * lp;
        cri += to_f(e[4]) * lp;
        sudu += to_f(e[5]) * lp;
        d_swei += to_f(e[6]) * lp;
        zhenshang += to_f(e[7]) * lp;
    }
    // A count of 3 gives 6 attack, 30 health or 1.5 defence.
    atk += 2 * to_f(d.add_sx.at(0));
    hp += 10 * to_f(d.add_sx.at(1));
    def += 0.5f * to_f(d.add_sx.at(2));

    shuxing_obj r;
    r.level = f1(L);
    r.atk = f1(atk);
    r.hp = f1(hp);
    r.def = f1(def);
    r.sudu = gen(sudu);
    r.cri = f1(cri);
    r.crish = "0.0";
    r.xixue = f1(xixue);
    r.fanshang = "0.0";
    r.d_swei = f1(d_swei);
    r.zhenshang = f1(zhenshang);
    r.maxhp = r.hp;
    r.dsudu = r.sudu;
    return r;
}

void zhuye::juese_xinxi(const shuxing_obj& record) {
    const juese_data& j = globe::cundang_data.juse.value();
    show_hero_line(hero_line::level, "等级:" + record.level);
    // Experience and threshold come from the live save, not the record passed in, so a record for
    // another level leaves this line unchanged.
    show_hero_line(hero_line::exp, "经验:" + j.jy + "/" + jy_threshold(to_i(j.level)));
    show_hero_line(hero_line::atk, "攻击:" + record.atk);
    show_hero_line(hero_line::hp, "血量:" + record.hp);
    show_hero_line(hero_line::sudu, "速度:" + record.sudu);
    show_hero_line(hero_line::def, "防御:" + record.def);
    show_hero_line(hero_line::cri, "暴击:" + record.cri);
    show_hero_line(hero_line::xixue, "吸血:" + record.xixue);
}

}  // namespace fz
