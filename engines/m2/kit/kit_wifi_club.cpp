// Engine M2's kit: the Wi-Fi club's records, menus and screens.
#include "m2_kit.h"

namespace m2kit {

void WifiClubTables(std::vector<Table> &t) {
  // Regulation files by battle rule x 4 + battle mode: members of the
  // regulation archive, all different.
  t.push_back({"wifi_status_sWifiP2PMatchRegulationFiles", "u32", Words({0, 1, 12, 19, 20, 21, 22, 24})});
}

}  // namespace m2kit
