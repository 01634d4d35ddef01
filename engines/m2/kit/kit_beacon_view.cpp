// Engine M2's kit: the beacon view's list tables: the arrows' touch
// rectangles, the button menu's layouts, the medal count's place values and the records' pass powers.
#include <vector>

#include "m2_kit.h"

namespace m2kit {

void BeaconViewTables(std::vector<Table> &t) {
  // {buttons, first column, texts}: the offer (details, yes, no), the
  // mission view's quit, and two single buttons.
  t.push_back({"beacon_view_sub_sMenuLayouts", "u8*5",
               Bytes{3, 4, 0, 1, 2, 1, 24, 3, 0, 0, 1, 12, 1, 0, 0, 1, 12, 2, 0, 0}});
  // {top, bottom, left, right}: up, then down.
  t.push_back({"beacon_view_sub_sArrowRects", "u8*4", Bytes{16, 40, 224, 255, 144, 168, 224, 255}});
  t.push_back({"beacon_view_sub_sDigitDivisors", "u16", U16s({1, 10, 100, 1000})});
  t.push_back({"beacon_view_sub_sRecordPassPowers", "u32", Words({1, 5, 9, 13, 17, 21})});
  // The mission view: the four sounds of a special entry.
  t.push_back({"fmission_view_sKind45Sounds", "u16", U16s({2130, 2131, 2132, 2133})});
  // {x, y, scroll condition}: pass power, greeting, quit, festival, up, down.
  t.push_back({"fmission_view_sButtons", "u8*3",
               Bytes{8, 168, 0, 40, 168, 0, 72, 168, 0, 200, 168, 0, 228, 20, 1, 228, 140, 2}});
}

} // namespace m2kit
