// Engine M2's kit: the wireless pipe's connection modes (data sharing for a
// setup without MP mode, MP with it).
#include "m2_kit.h"

namespace m2kit {

void NetTables(std::vector<Table> &t) {
  t.push_back({"net_whpipe_sParentConnectModes", "u16", U16s({4, 0})});
  t.push_back({"net_whpipe_sChildConnectModes", "u16", U16s({5, 1})});
}

}  // namespace m2kit
