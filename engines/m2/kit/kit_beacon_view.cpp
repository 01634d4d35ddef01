// Engine M2's kit: the beacon view's list tables: the arrows' touch
// rectangles, the medal count's place values and the records' pass powers.
#include <vector>

#include "m2_kit.h"

namespace m2kit {

void BeaconViewTables(std::vector<Table> &t) {
  // {top, bottom, left, right}: up, then down.
  t.push_back({"beacon_view_sub_sArrowRects", "u8*4", Bytes{16, 40, 224, 255, 144, 168, 224, 255}});
  t.push_back({"beacon_view_sub_sDigitDivisors", "u16", U16s({1, 10, 100, 1000})});
  t.push_back({"beacon_view_sub_sRecordPassPowers", "u32", Words({1, 5, 9, 13, 17, 21})});
}

} // namespace m2kit
