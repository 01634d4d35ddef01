// Engine M2's kit: the beacon view's list tables: the arrows' touch
// rectangles, the button menu's layouts, the medal count's place values, the records' pass powers,
// the buttons' rectangles, the names' colours and the looks' palette rows.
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
  // The lines: the buttons along the bottom {top, bottom, left, right}
  // (pass power, greeting, thanks, back), the names' colours (sets 0 and
  // 1, then old names) and the looks' palette rows.
  t.push_back({"beacon_view_lines_sButtonRects", "u8*4",
               Bytes{170, 191, 0, 31, 170, 191, 32, 63, 170, 191, 64, 95, 170, 191, 224, 255}});
  t.push_back({"beacon_view_lines_sTextColours", "u16", U16s({0x0102, 0x0304, 0x0506, 0x0708})});
  Bytes rows;
  for (uint8_t i = 0; i < 16; i++) rows.push_back((uint8_t)(i % 8));
  t.push_back({"beacon_view_lines_sLookRows", "u8", rows});
  // The mission view: the four sounds of a special entry.
  t.push_back({"fmission_view_sKind45Sounds", "u16", U16s({2130, 2131, 2132, 2133})});
  // {x, y, scroll condition}: pass power, greeting, quit, festival, up, down.
  t.push_back({"fmission_view_sButtons", "u8*3",
               Bytes{8, 168, 0, 40, 168, 0, 72, 168, 0, 200, 168, 0, 228, 20, 1, 228, 140, 2}});
}

} // namespace m2kit
