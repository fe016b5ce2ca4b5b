// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The table of drawings, one row an entry, and the labels that pick them.
#include "layout/art.h"

#include <iterator>
#include <memory>

#include "state/tables/ditu_table.h"

namespace fz::layout {

namespace {
// Turns the text of a label into the name of a drawing and puts it on an image. The tables pair a
// shown name, or for monsters a word within it, with a drawing, and art_for chooses the table and
// the way of matching by kind. follow_art attaches a small behaviour to a label, which asks
// art_for again each time the label's text is marked changed, so code that sets the text need not
// set the picture. Renaming something on screen therefore means changing its row here too.
struct Row {
    const char* name;
    const char* drawing;
};

// Each region's backdrop, in the order of the regions; a map shows its region's.
struct Land {
    Region region;
    const char* drawing;
};
constexpr Land kLands[] = {
    {Region::plains, "land/plains"}, {Region::peach, "land/peach"}, {Region::pass, "land/pass"},
    {Region::river, "land/river"},   {Region::night, "land/night"}, {Region::forest, "land/forest"},
    {Region::fire, "land/fire"},     {Region::camp, "land/camp"},   {Region::palace, "land/palace"},
    {Region::wall, "land/wall"},     {Region::stage, "land/stage"},
};

constexpr bool lands_in_order() {
    if (std::size(kLands) != static_cast<size_t>(kRegionCount)) return false;
    for (size_t i = 0; i < std::size(kLands); ++i)
        if (static_cast<size_t>(kLands[i].region) != i) return false;
    return true;
}
static_assert(lands_in_order(), "every region has one backdrop, in the order of the regions");

const char* land_of_map(std::string_view name) {
    for (const ditu_gouzao& r : kDituTable)
        if (name == r.name) return kLands[static_cast<size_t>(r.region)].drawing;
    return nullptr;
}

// The bosses, each with a face of its own.
constexpr Row kBosses[] = {
    {"妖道张角", "face/zhangjiao"}, {"吕布", "face/lvbu"},
    {"袁绍", "face/yuanshao"},      {"赵云", "face/zhaoyun"},
    {"魔*曹操", "face/caocao"},     {"孙权", "face/sunquan"},
    {"周瑜", "face/zhouyu"},        {"魂·诸葛亮", "face/zhugeliang"},
};

// The kinds of monster, by a word of the name; the first row whose word the name holds
// wins (焚尸恶鬼 is a ghost before it is a corpse, 水贼舟师 a boatman before a robber, 弩车残骸
// a wreck before a crossbowman), and a name with none is a foot soldier. The dead are told
// apart by their word: a 鬼 a demon, a 灵 a wisp, a 魂 a soldier's shade, a 念 a regret.
constexpr Row kFoeWords[] = {
    {"刺客", "face/assassin"}, {"傀", "face/puppet"},   {"蛮", "face/tribal"},
    {"鬼", "face/demon"},      {"尸", "face/zombie"},   {"力士", "face/strongman"},
    {"龙", "face/dragon"},     {"鼠", "face/beast"},    {"灵", "face/spirit"},
    {"魂", "face/soul"},       {"念", "face/remorse"},  {"骑", "face/rider"},
    {"斥候", "face/scout"},    {"残骸", "face/wreck"},  {"弩", "face/archer"},
    {"弓", "face/archer"},     {"枪", "face/spearman"}, {"舟", "face/boatman"},
    {"贼", "face/bandit"},     {"匪", "face/brigand"},  {"党", "face/bandit"},
    {"兵", "face/soldier"},
};
// Used for a non-empty monster name that matches neither a boss nor a word.
constexpr const char* kFootSoldier = "face/soldier";

// Matched on the whole name, so "绝世好剑" does not catch "绝世好剑Ⅱ" and the order of rows is free.
constexpr Row kGear[] = {
    {"铁剑", "icon/tiejian"},      {"头盔", "icon/toukui"},       {"铠甲", "icon/kaijia"},
    {"泣血", "icon/qixue"},        {"吞虹剑", "icon/tunhong"},    {"狂骨", "icon/kuanggu"},
    {"磐石", "icon/panshi"},       {"迅捷", "icon/xunjie"},       {"追月弓", "icon/zhuiyue"},
    {"遇强则强", "icon/yuqiang"},  {"龙胆", "icon/longdan"},      {"极品剑", "icon/jipinjian"},
    {"极品盔", "icon/jipinkui"},   {"极品甲", "icon/jipinjia"},   {"方天戟", "icon/fangtian"},
    {"绝世好剑", "icon/jueshi1"},  {"绝世好剑Ⅱ", "icon/jueshi2"}, {"绝世好剑Ⅲ", "icon/jueshi3"},
    {"绝世好剑Ⅳ", "icon/jueshi4"}, {"绝世好剑Ⅴ", "icon/jueshi5"}, {"绝世好剑Ⅵ", "icon/jueshi6"},
};

constexpr Row kItems[] = {
    {"金币", "icon/jinbi"},       {"黑金", "icon/heijin"},       {"攻击果实", "icon/guo_gong"},
    {"血量果实", "icon/guo_xue"}, {"防御果实", "icon/guo_fang"}, {"经验果实", "icon/guo_jing"},
    {"白晶", "icon/baijing"},     {"灵锄", "icon/lingchu"},      {"龙魂晶石", "icon/longhun"},
    {"融合石", "icon/ronghe"},
};

// N is deduced from the array, so a table can grow without a count to update. The result is null
// when no row has exactly this name.
template <size_t N>
const char* exact(const Row (&rows)[N], std::string_view name) {
    for (const Row& r : rows)
        if (name == r.name) return r.drawing;
    return nullptr;
}

// Lives on the label and writes to another node's image: either a node given outright or a sibling
// found by name.
class ArtFollower : public ui::BehaviourOf<ArtFollower> {
  public:
    ArtFollower(ArtOf kind, ui::Node* target, std::string sibling)
        : kind_(kind), target_(target), sibling_(std::move(sibling)) {}
    void awake() override { follow(); }
    void on_label_dirty() override { follow(); }

  private:
    // The sibling is looked up on every call and not kept, so children added or replaced after the
    // label are still found. With several of the same name, the last one wins.
    void follow() {
        ui::Node* label = node();
        ui::Node* t = target_;
        if (!t && label->parent())
            for (auto& c : label->parent()->children())
                if (c->name == sibling_) t = c.get();
        // Leaves quietly when there is no target, no image on it or no label here, so the order in
        // which a screen is built does not matter.
        if (!t || !t->image() || !label->label()) return;
        t->edit_image()->sprite = art_for(kind_, label->edit_label()->text);
    }
    ArtOf kind_;
    // Not owned: a node given here has to stay alive as long as the label can still change.
    ui::Node* target_;
    std::string sibling_;
};
}  // namespace

std::string land_art(Region region) {
    return kLands[static_cast<size_t>(region)].drawing;
}

std::string art_for(ArtOf kind, std::string_view name) {
    const char* d = nullptr;
    switch (kind) {
        case ArtOf::map: {
            // The map label adds the number after a space, which the label keeps unbroken
            // as U+00A0: "新野荒原 ID:1".
            std::string_view map = name.substr(0, name.find("ID:"));
            for (std::string_view gap : {" ", "\xC2\xA0"})
                if (map.ends_with(gap)) map.remove_suffix(gap.size());
            d = land_of_map(map);
            break;
        }
        case ArtOf::foe:
            if (name.empty()) break;
            d = exact(kBosses, name);
            for (const Row& r : kFoeWords)
                if (!d && name.find(r.name) != std::string_view::npos) d = r.drawing;
            if (!d) d = kFootSoldier;
            break;
        case ArtOf::gear:
            d = exact(kGear, name);
            break;
        case ArtOf::item:
            d = exact(kItems, name);
            break;
    }
    return d ? d : "";
}

// For a picture whose node is at hand when the label is built.
void follow_art(ui::Node* label, ArtOf kind, ui::Node* target) {
    label->add_behaviour(std::make_unique<ArtFollower>(kind, target, std::string()));
}

// For a picture known only by its name under the label's own parent.
void follow_art(ui::Node* label, ArtOf kind, const std::string& sibling) {
    label->add_behaviour(std::make_unique<ArtFollower>(kind, nullptr, sibling));
}

}  // namespace fz::layout
