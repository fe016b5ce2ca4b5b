// Placeholder definitions until the network-time and age-check work lands; removed by it.
#include "screen/zhuye.h"
#include "state/save_store.h"

namespace fz {
void zhuye::net_work() {}
void zhuye::shimingrenzheng() {}
void zhuye::shiming_fun() {}
std::string JsonSaveLoadModule::ret_shiming_id() { return {}; }
}  // namespace fz
