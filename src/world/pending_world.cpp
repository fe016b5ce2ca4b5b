// Placeholder definitions until the world and battle work lands; removed by it.
#include "battle/battle.h"
#include "screen/zhuye.h"
#include "world/ditu.h"

namespace fz {
// Gives map, screen and battle methods bodies without effect: the void ones return at once,
// leaving their arguments untouched, and those with a result hand back an empty value, so a caller
// gets an empty string, an empty list or a value-initialised shuxing_obj.
void ditu::chushihua_ditu() {}
void ditu::ditu_dis() {}
void ditu::reset() {}
void zhuye::qiehuan_ditu(int) {}
void zhuye::enter_boss_map() {}
void zhuye::bat_guancha() {}
void zhuye::bat_choose_battle() {}
void zhuye::cz_battle() {}
void zhuye::cz_battle_boss() {}
void zhuye::chishuhua_battle(int) {}
shuxing_obj zhuye::chushihua_enemy() { return {}; }
std::string zhuye::suiji_shu(std::vector<std::string>&) { return {}; }
void battle::start() {}
void battle::fixed_tick() {}
void battle::battle_jisuan(shuxing_obj&, shuxing_obj&, int) {}
void battle::sh_hp(const std::string&, ui::Node*, float, float, ui::Color, float) {}
std::vector<int> battle::ret_srt() { return {}; }
}  // namespace fz
