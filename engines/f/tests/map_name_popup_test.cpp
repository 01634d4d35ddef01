// Where the area name sits in its sign for names of several widths.
#include "f/map_name_popup.h"

#include "system_fixture.h"

using namespace QZ_NS;

namespace f_map_name_popup_test {

TEST(MapNamePopUp, TheNameSitsByItsWidth) {
  struct Case {
    s32 width;
    u8 x;
  } cases[] = {
      {40, 12},  // g 8, h 4, no extra: n 6, (48 + 8 - 40) / 2 + 4
      {33, 15},  // g 7, h 3, one extra: n 6, (48 + 8 - 33) / 2 + 4
      {0, 4},    // no name: at the frame's edge
      {-3, 4},
  };
  for (const Case &c : cases) EXPECT_EQ(MapNamePopUp_TextX(c.width), c.x) << c.width;
}

} // namespace f_map_name_popup_test
