// The forge: six crafts, the 遇强则强 upgrade and the five 绝世好剑 fusions, each a chain
// of tests that either stops with nothing changed or runs to the end and saves.
#include "gear/forge.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "gear/wupin.h"
#include "gear/zhuangbei.h"
#include "platform/host.h"
#include "state/changes.h"
#include "state/globe.h"
#include "state/numtext.h"

namespace fz {

namespace {
// Turns a recipe number into a change to the saved bag and item counts. hecheng picks a table row
// or the upgrade, and its requirements are all tested before the first thing is spent, so a
// refusal leaves bag and counts as they were. Then come the spending, the roll where there is one,
// the new piece or level, a tally and a sound; finish saves last, so the save holds all of it.
// missing_parts checks the same requirements without changing anything, so a new test in a run
// function needs its counterpart there.
constexpr int kGold = 0;
constexpr int kDragonStone = 8;  // 龙魂晶石
constexpr int kFusionStone = 9;  // 融合石
constexpr int kFusionCost = 5;
// This and kYuqiang are piece ids, rows of zhuangbei_gouzao_sz, while the gold and stone constants
// index wp_sz: the 9 of kFusionStone and the 9 of kYuqiang do not clash.
constexpr int kLongdan = 10;
constexpr int kYuqiang = 9;

struct Craft {
    int result;
    int gold;    // 0: no gold test
    int stones;  // 龙魂晶石; 0: no stone test
    std::vector<int> pieces;
    bool kind_first;  // the one-of-a-kind test comes before the piece tests
};

// Recipes 0 to 4 and 6.
std::optional<Craft> craft_recipe(int recipe) {
    // Results feed later recipes: 0, 1 and 2 make the 4, 6 and 8 that recipe 3 takes, recipes 3
    // and 4 make the two pieces of the upgrade, and recipe 6 makes the 15 the first fusion starts
    // from.
    switch (recipe) {
        case 0:
            return Craft{4, 1000, 0, {0, 1, 2, 3}, false};
        case 1:
            return Craft{6, 1000, 0, {0, 1, 2, 5}, false};
        case 2:
            return Craft{8, 1000, 0, {0, 1, 2, 7}, false};
        case 3:
            return Craft{9, 10000, 10, {4, 6, 8}, false};
        case 4:
            return Craft{10, 0, 5, {3, 5, 7}, false};
        case 6:
            return Craft{15, 10000, 0, {11, 12, 13, 14}, true};
        default:
            return std::nullopt;
    }
}

// One step of the sword's chain: each row's result is the stage of the row after it, so the rows
// must stay in order. The material has to pass wuqi_hg; the stage only has to be in the bag, at
// whatever level.
struct Fusion {
    int stage;
    int material;
    int result;
    const char* bad_material;
    const char* not_found;
    const char* success;
    const char* failure;
};

// Recipes 7 to 11.
const Fusion kFusions[] = {
    {15, 14, 16, "融合失败,方天戟不符合要求!", "融合失败,没找到神器绝世好剑!",
     "融合成功!绝世好剑Ⅱ!", "融合失败!,方天戟已销毁!"},
    {16, 5, 17, "融合失败,狂骨不符合要求!", "融合失败,没找到神器绝世好剑Ⅱ!", "融合成功!绝世好剑Ⅲ!",
     "融合失败!,材料已销毁!"},
    {17, 5, 18, "融合失败,狂骨不符合要求!", "融合失败,没找到神器绝世好剑Ⅲ!", "融合成功!绝世好剑Ⅳ!",
     "融合失败!,材料已销毁!"},
    {18, 3, 19, "融合失败,泣血不符合要求!", "融合失败,没找到神器绝世好剑Ⅳ!", "融合成功!绝世好剑Ⅴ!",
     "融合失败!,材料已销毁!"},
    {19, 3, 20, "融合失败,泣血不符合要求!", "融合失败,没找到神器绝世好剑Ⅴ!", "融合成功!绝世好剑Ⅵ!",
     "融合失败!,材料已销毁!"},
};

// The id is the row number; at() throws for an id outside the table, negative ones included, since
// the cast makes them huge.
const gouzao_zb& row_of(int zid) {
    return zhuangbei::zhuangbei_gouzao_sz.at(static_cast<size_t>(zid));
}

int count(int wid) {
    return to_i(globe::cundang_data.wp_sz.at(static_cast<size_t>(wid)));
}

std::vector<class_zb>& bag() {
    return globe::cundang_data.zhuangbei_sz;
}

// The first bag piece with exactly this id.
class_zb* find_piece(int zid) {
    for (class_zb& p : bag())
        if (to_i(p.zid) == zid) return &p;
    return nullptr;
}

// Compares kinds, not ids, so a different piece that shares the result's kind also blocks a craft.
bool holds_kind_of(int zid) {
    const std::string& kind = row_of(zid).leixing;
    return std::any_of(bag().begin(), bag().end(), [&](const class_zb& p) {
        return zhuangbei::catalogue_row(p.zid).leixing == kind;
    });
}

void refuse(const std::string& message) {
    globe::text_dis_f(message, 80);
}

// A craft's bag is redrawn by the piece it adds; the upgrade and the fusions redraw it here.
void finish(const std::string& message, bool redraw_bag = true) {
    globe::text_dis_f(message, 80);
    if (redraw_bag) zhuangbei::zhuangbei_dis();
    wupin::wupin_dis();
    globe::save();
}

void run_craft(const Craft& c) {
    const std::string& result_name = row_of(c.result).name;
    // Shows its own refusal, so a caller only has to return on false.
    auto one_of_a_kind = [&] {
        if (!holds_kind_of(c.result)) return true;
        refuse("合成失败," + result_name + "只能存在一件!");
        return false;
    };
    if (c.gold > 0 && count(kGold) < c.gold) return refuse("合成失败,金币不足!");
    if (c.stones > 0 && count(kDragonStone) < c.stones) return refuse("合成失败,龙魂晶石不足!");
    // Since nothing is spent yet, the place of this test only decides which message a player sees
    // when several tests fail.
    if (c.kind_first && !one_of_a_kind()) return;
    for (int zid : c.pieces)
        if (!forge::wuqi_hg(zid)) return refuse("合成失败," + row_of(zid).name + "不符合要求!");
    if (!c.kind_first && !one_of_a_kind()) return;

    if (c.gold > 0) wupin::add_wp(kGold, -c.gold);
    if (c.stones > 0) wupin::add_wp(kDragonStone, -c.stones);
    for (int zid : c.pieces) forge::wuqi_xiaohui(zid);
    zhuangbei::add_zb(itext(c.result));
    bump(globe::cundang_data.away().crafts);
    platform::host().audio().play(platform::Sound::forge_done);
    finish("合成成功!", false);
}

void upgrade_yuqiang() {
    if (!forge::wuqi_hg(kLongdan))
        return refuse("合成失败," + row_of(kLongdan).name + "不符合要求!");
    class_zb* piece = find_piece(kYuqiang);
    if (!piece) return refuse("合成失败,没找到神器遇强则强!");
    // Copied out because the piece pointer may not outlive the removal below.
    int level = to_i(piece->level);
    if (level >= to_i(row_of(kYuqiang).max_level))
        return refuse("合成失败,神器遇强则强已经最高级啦!");

    // The 龙胆 is gone whatever the roll; removing it may move the 遇强则强 in the bag.
    forge::wuqi_xiaohui(kLongdan);
    // Erasing from the vector invalidates pointers at or behind the gap. The second search cannot
    // come back empty: only an id 10 was removed, and this looks for id 9.
    piece = find_piece(kYuqiang);
    if (platform::host().random().range(0, 2) == 1) {
        piece->level = itext(level + 1);
        Changes::strength_changed();
        bump(globe::cundang_data.away().crafts);
        platform::host().audio().play(platform::Sound::forge_done);
        finish("升级成功!神器等级+1!");
    } else {
        bump(globe::cundang_data.away().forge_fails);
        platform::host().audio().play(platform::Sound::forge_fail);
        finish("升级失败!,龙胆已销毁!");
    }
}

// A failed roll costs the material and five stones but leaves the sword; only success swaps the
// stage for the result.
void run_fusion(const Fusion& f) {
    if (count(kFusionStone) < kFusionCost) return refuse("合成失败,融合石不足!");
    if (!forge::wuqi_hg(f.material)) return refuse(f.bad_material);
    if (!find_piece(f.stage)) return refuse(f.not_found);

    // Material and stones are spent whatever the roll.
    forge::wuqi_xiaohui(f.material);
    wupin::add_wp(kFusionStone, -kFusionCost);
    if (platform::host().random().range(0, 2) == 1) {
        forge::wuqi_xiaohui(f.stage);
        zhuangbei::add_zb(itext(f.result));
        bump(globe::cundang_data.away().fusions);
        platform::host().audio().play(platform::Sound::forge_done);
        finish(f.success);
    } else {
        bump(globe::cundang_data.away().forge_fails);
        platform::host().audio().play(platform::Sound::forge_fail);
        finish(f.failure);
    }
}
// The first bag piece of zid's kind, which the requirement test looks at.
const class_zb* kind_piece(int zid) {
    const std::string& kind = row_of(zid).leixing;
    for (const class_zb& p : bag())
        if (zhuangbei::catalogue_row(p.zid).leixing == kind) return &p;
    return nullptr;
}

// Adds nothing when enough is held; with 3 fusion stones of the 5 needed it adds the item's name
// followed by 差2.
void want_count(std::vector<std::string>& out, int wid, int need) {
    int have = count(wid);
    if (have >= need) return;
    const std::string& name = wupin::wupin_gouzao_sz.at(static_cast<size_t>(wid)).name;
    out.push_back(name + "差" + itext(need - have));
}

// A piece not held by its name; one held below the level wanted with its level.
void want_piece(std::vector<std::string>& out, int zid) {
    // Uses the same test as the forge itself, so a piece is listed exactly when it would be
    // refused.
    if (forge::wuqi_hg(zid)) return;
    const gouzao_zb& row = row_of(zid);
    const class_zb* p = kind_piece(zid);
    out.push_back(p ? row.name + "Lv" + p->level + "/" + row.max_level : row.name);
}
}  // namespace

// Gathers every unmet requirement instead of stopping at the first. An empty list means the tests
// would pass, but an unknown recipe number gives one too.
std::vector<std::string> forge::missing_parts(int sz) {
    std::vector<std::string> out;
    if (auto c = craft_recipe(sz)) {
        if (c->gold > 0) want_count(out, kGold, c->gold);
        if (c->stones > 0) want_count(out, kDragonStone, c->stones);
        if (holds_kind_of(c->result)) out.push_back("已有" + row_of(c->result).name);
        for (int zid : c->pieces) want_piece(out, zid);
    } else if (sz == 5) {
        want_piece(out, kLongdan);
        const class_zb* piece = find_piece(kYuqiang);
        if (!piece)
            out.push_back(row_of(kYuqiang).name);
        else if (to_i(piece->level) >= to_i(row_of(kYuqiang).max_level))
            out.push_back(row_of(kYuqiang).name + "已满级");
    } else if (sz >= 7 && sz <= 11) {
        const Fusion& f = kFusions[sz - 7];
        want_count(out, kFusionStone, kFusionCost);
        want_piece(out, f.material);
        if (!find_piece(f.stage)) out.push_back(row_of(f.stage).name);
    }
    return out;
}

// The first bag piece of the wanted kind decides alone, by reaching the wanted row's max_level;
// with none of that kind the answer is false.
bool forge::wuqi_hg(int zid) {
    const gouzao_zb& wanted = row_of(zid);
    for (const class_zb& p : bag())
        if (zhuangbei::catalogue_row(p.zid).leixing == wanted.leixing)
            return to_i(p.level) >= to_i(wanted.max_level);
    return false;
}

// Removes one piece, the first with exactly this id, and does nothing when there is none. Pointers
// and iterators into the bag must be fetched again afterwards.
void forge::wuqi_xiaohui(int zid) {
    auto& b = bag();
    auto it =
        std::find_if(b.begin(), b.end(), [&](const class_zb& p) { return to_i(p.zid) == zid; });
    if (it == b.end()) return;
    b.erase(it);
    Changes::strength_changed();
}

void forge::hecheng(int recipe) {
    if (auto c = craft_recipe(recipe)) return run_craft(*c);
    if (recipe == 5) return upgrade_yuqiang();
    // Recipe 9, for example, is row 2: stage 17 and material 5 give 18.
    if (recipe >= 7 && recipe <= 11) return run_fusion(kFusions[recipe - 7]);
    // Any other number changes no piece or count: the items are redrawn and the game saved,
    // without a message.
    wupin::wupin_dis();
    globe::save();
}

}  // namespace fz
