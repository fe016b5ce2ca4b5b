// Equipment: the catalogue, acquiring pieces, the six-slot bag, the detail panel and
// selling.
#include "gear/zhuangbei.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "gear/wupin.h"
#include "state/globe.h"
#include "state/numtext.h"
#include "state/slots.h"

namespace fz {

const std::array<std::string, 8> zhuangbei::shuxing_name{"攻击", "防御", "血量",         "吸血",
                                                         "暴击", "速度", "敌方三维加成", "真伤"};
const std::array<std::string, 6> zhuangbei::shengji_name{"0", "1", "2", "11", "12", "13"};

namespace {
constexpr size_t kSlots = 6;
constexpr int kSalePerLevel = 80;

gouzao_zb row(const char* leixing, const char* name, const char* max_level, const char* need_jy,
              int pz, std::array<std::string, 8> add_sx, const char* miaoshu) {
    gouzao_zb r;
    r.leixing = leixing;
    r.name = name;
    r.miaoshu = miaoshu;
    r.max_level = max_level;
    r.need_jy = need_jy;
    r.pz = pz;
    r.add_sx = std::move(add_sx);
    return r;
}

constexpr const char* kSword = "基础的攻击武器,升级后可以增加攻击力,重复购买可以升级.";
constexpr const char* kHelm = "基础的防御头盔,升级后可以增加防御力,重复购买可以升级.";
constexpr const char* kArmour = "基础的防御铠甲,升级后可以增加血量,重复购买可以升级.";
constexpr const char* kAllAttack = "全能性攻击装备.";
constexpr const char* kAllDefence = "全能防御装备.";

Node* detail_panel() {
    return globe::g_arry_but.at(+but::gear_detail);
}

int32_t sale_price(const class_zb& piece) {
    int64_t price = int64_t{to_i(piece.level)} * kSalePerLevel;
    if (price > std::numeric_limits<int32_t>::max())
        throw std::out_of_range("sale price leaves the 32-bit range: " + itext(price));
    return static_cast<int32_t>(price);
}
}  // namespace

void zhuangbei::chushihua_zhuangbei() {
    using A = std::array<std::string, 8>;
    auto& t = zhuangbei_gouzao_sz;
    t.push_back(row("0", "铁剑", "25", "0", 0, A{"12", "0", "0", "0", "0", "0", "0", "0"}, kSword));
    t.push_back(row("1", "头盔", "25", "0", 0, A{"0", "3", "0", "0", "0", "0", "0", "0"}, kHelm));
    t.push_back(
        row("2", "铠甲", "25", "0", 0, A{"0", "0", "60", "0", "0", "0", "0", "0"}, kArmour));
    t.push_back(row("3", "泣血", "10", "50", 1, A{"0", "0", "0", "1", "0", "0", "0", "0"},
                    "基础的吸血装备,可以通过杀敌来升级."));
    t.push_back(row("4", "吞虹剑", "1", "0", 2, A{"300", "25", "500", "10", "0", "0", "0", "0"},
                    kAllAttack));
    t.push_back(row("5", "狂骨", "10", "50", 1, A{"0", "0", "0", "0", "1", "0", "0", "0"},
                    "基础的暴击装备,可以通过杀敌来升级."));
    t.push_back(row("6", "磐石", "1", "0", 2, A{"100", "25", "1500", "0", "10", "0", "0", "0"},
                    "全能血量装备."));
    t.push_back(row("7", "迅捷", "10", "50", 1, A{"0", "0", "0", "0", "0", "1", "0", "0"},
                    "基础的速度装备,可以通过杀敌来升级."));
    t.push_back(row("8", "追月弓", "1", "0", 2, A{"100", "75", "500", "0", "0", "10", "0", "0"},
                    kAllDefence));
    t.push_back(row("9", "遇强则强", "3", "0", 3,
                    A{"500", "125", "2500", "10", "10", "8", "10", "0"}, kAllDefence));
    t.push_back(row("10", "龙胆", "1", "0", 3, A{"0", "0", "0", "0", "0", "0", "0", "0"},
                    "可以给遇强则强升级."));
    t.push_back(
        row("11", "极品剑", "25", "0", 1, A{"60", "0", "0", "0", "0", "0", "0", "0"}, kSword));
    t.push_back(
        row("12", "极品盔", "25", "0", 1, A{"0", "20", "0", "0", "0", "0", "0", "0"}, kHelm));
    t.push_back(
        row("13", "极品甲", "25", "0", 1, A{"0", "0", "300", "0", "0", "0", "0", "0"}, kArmour));
    t.push_back(row("14", "方天戟", "10", "50", 1, A{"0", "0", "0", "0", "0", "0", "0", "1"},
                    "基础的真伤装备,可以通过杀敌来升级."));
    // The 绝世好剑 family shares one kind; each stage is its own row.
    t.push_back(row("15", "绝世好剑", "1", "0", 3,
                    A{"1500", "250", "3500", "0", "0", "0", "0", "10"}, kAllAttack));
    t.push_back(row("15", "绝世好剑Ⅱ", "1", "0", 3,
                    A{"1500", "250", "3500", "0", "0", "0", "0", "20"}, kAllAttack));
    t.push_back(row("15", "绝世好剑Ⅲ", "1", "0", 3,
                    A{"1500", "250", "3500", "0", "10", "0", "0", "20"}, kAllAttack));
    t.push_back(row("15", "绝世好剑Ⅳ", "1", "0", 3,
                    A{"1500", "250", "3500", "0", "20", "0", "0", "20"}, kAllAttack));
    t.push_back(row("15", "绝世好剑Ⅴ", "1", "0", 3,
                    A{"1500", "250", "3500", "10", "20", "0", "0", "20"}, kAllAttack));
    t.push_back(row("15", "绝世好剑Ⅵ", "1", "0", 3,
                    A{"1500", "250", "3500", "20", "20", "0", "0", "20"}, kAllAttack));
}

const gouzao_zb& zhuangbei::catalogue_row(const std::string& zid) {
    return zhuangbei_gouzao_sz.at(static_cast<size_t>(to_i(zid)));
}

bool zhuangbei::add_zb(const std::string& zid) {
    const gouzao_zb& r = catalogue_row(zid);
    auto& bag = globe::cundang_data.zhuangbei_sz;
    auto held =
        std::find_if(bag.begin(), bag.end(), [&](const class_zb& p) { return p.zid == zid; });
    if (held != bag.end()) {
        if (std::find(shengji_name.begin(), shengji_name.end(), zid) == shengji_name.end())
            return false;
        int32_t level = to_i(held->level);
        if (level >= to_i(r.max_level)) {
            globe::text_dis_f("已达上限", 80);
            return false;
        }
        held->level = itext(int64_t{level} + 1);
        globe::text_dis_f(held->name + "等级:+1", 80);
        zhuangbei_dis();
        return true;
    }
    if (bag.size() > kSlots - 1) {
        globe::text_dis_f("装备满了!", 80);
        return false;
    }
    class_zb piece;
    piece.zid = zid;
    piece.level = "1";
    piece.name = r.name;
    piece.jy = "0";
    bag.push_back(piece);
    zhuangbei_dis();
    return true;
}

void zhuangbei::zhuangbei_dis() {
    auto slots = globe::g_arry_image.at(+image::bag)->buttons();
    auto paint = [&](size_t k, int pz, const std::string& name, const std::string& level) {
        Node* slot = slots.at(k);
        auto images = slot->images();
        auto labels = slot->labels();
        images.at(0)->set_color(globe::clo_sz_zb.at(static_cast<size_t>(pz)));
        images.at(1)->set_color(globe::clo_sz_zb_k.at(static_cast<size_t>(pz)));
        labels.at(0)->set_text(name);
        labels.at(1)->set_text(level);
    };
    for (size_t k = 0; k < kSlots; ++k) paint(k, 0, "", "");
    const auto& bag = globe::cundang_data.zhuangbei_sz;
    for (size_t j = 0; j < bag.size(); ++j)
        paint(j, catalogue_row(bag[j].zid).pz, bag[j].name, "Lv " + bag[j].level);
}

void zhuangbei::zhuangbei_xq(int xx) {
    const auto& bag = globe::cundang_data.zhuangbei_sz;
    if (xx < 0 || static_cast<size_t>(xx) >= bag.size()) return;
    const class_zb& piece = bag[static_cast<size_t>(xx)];
    const gouzao_zb& r = catalogue_row(piece.zid);
    int32_t level = to_i(piece.level);

    std::string title = piece.name + " Lv " + piece.level;
    if (level >= to_i(r.max_level)) title += "(已满级)";
    std::string body;
    if (piece.jy != "0") body += "升级经验:" + piece.jy + "/" + r.need_jy + "\n";
    for (size_t k = 0; k < r.add_sx.size(); ++k)
        if (r.add_sx[k] != "0")
            body += shuxing_name.at(k) + ":+" + itext(int64_t{to_i(r.add_sx[k])} * level) + "\n";
    body += "出售获得金币:" + itext(int64_t{level} * kSalePerLevel) + "G\n";

    int_zhuangbei = xx;
    auto labels = detail_panel()->labels();
    labels.at(0)->set_text(title);
    labels.at(1)->set_text(body);
    globe::CanvasGroup_Transform_dis(detail_panel(), 1);
}

void zhuangbei::zhuangbei_cs() {
    auto& bag = globe::cundang_data.zhuangbei_sz;
    if (int_zhuangbei < 0 || static_cast<size_t>(int_zhuangbei) >= bag.size()) {
        // The piece shown is gone: nothing to sell.
        globe::CanvasGroup_Transform_dis(detail_panel(), 0);
        return;
    }
    auto at = bag.begin() + int_zhuangbei;
    int32_t price = sale_price(*at);
    if (wupin::room(0) < price) {
        // The purse cannot take the price: the piece is kept rather than sold for less.
        globe::text_dis_f("金币已满,无法出售!", 80);
        return;
    }
    wupin::add_wp(0, price);
    globe::text_dis_f("获得金币:+" + itext(price), 80);
    bag.erase(at);
    zhuangbei_dis();
    wupin::wupin_dis();
    globe::save();
    globe::CanvasGroup_Transform_dis(detail_panel(), 0);
}

void zhuangbei::reset() {
    zhuangbei_gouzao_sz.clear();
    int_zhuangbei = 0;
}

}  // namespace fz
