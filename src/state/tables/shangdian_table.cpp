// The shop's offers, in order: name, description, price, the attribute text of the list.
#include "state/tables/shangdian_table.h"

namespace fz {

namespace {
constexpr const char* kAtk = "用来增加攻击力的武器,重复购买可以升级.";
constexpr const char* kDef = "用来增加防御力的武器,重复购买可以升级.";
constexpr const char* kHp = "用来增加血量的武器,重复购买可以升级.";
}  // namespace

const std::vector<shangdian_gouzao> kShangdianTable{
    {"铁剑", kAtk, "100", "攻击力:+12"},   {"头盔", kDef, "100", "防御力:+3"},
    {"铠甲", kHp, "100", "血量:+60"},      {"极品剑", kAtk, "5000", "攻击力:+20"},
    {"极品盔", kDef, "5000", "防御力:+5"}, {"极品甲", kHp, "5000", "血量:+100"},
};

}  // namespace fz
