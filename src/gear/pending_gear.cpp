// Placeholder definitions until the gear work lands; removed by it.
#include "gear/shangdian.h"
#include "gear/wupin.h"
#include "gear/zhuangbei.h"
#include "screen/zhuye.h"

namespace fz {
// Each function here does nothing or returns a default value, so code that calls the gear
// functions links and runs while no piece, item or purchase takes effect. A program may define
// each member only once, so a stub has to go when its real body is linked.
const std::array<std::string, 8> zhuangbei::shuxing_name{};
const std::array<std::string, 6> zhuangbei::shengji_name{};
void wupin::chushihua_wupin() {}
void wupin::add_wp(int, int) {}
void wupin::wupin_dis() {}
void wupin::wupin_xq(int) {}
void wupin::wupin_sy() {}
void wupin::reset() {}
void zhuangbei::chushihua_zhuangbei() {}
// False tells the caller that no piece was added, so a caller that charges only on true takes no
// gold.
bool zhuangbei::add_zb(const std::string&) { return false; }
void zhuangbei::zhuangbei_dis() {}
void zhuangbei::zhuangbei_xq(int) {}
void zhuangbei::zhuangbei_cs() {}
void zhuangbei::reset() {}
void shangdian::chushihua_shangdian() {}
void shangdian::shangdian_dis() {}
void shangdian::shangdian_xq(int) {}
void shangdian::shangdian_goumai() {}
void shangdian::reset() {}
void zhuye::hecheng(int) {}
bool zhuye::wuqi_hg(const std::string&) { return false; }
void zhuye::wuqi_xiaohui(const std::string&) {}
shuxing_obj zhuye::chushihua_juese() { return {}; }
void zhuye::juese_xinxi(const shuxing_obj&) {}
}  // namespace fz
