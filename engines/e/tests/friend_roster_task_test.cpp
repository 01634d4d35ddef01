// The touch applications' filters: the script ranges' edges, and the
// ROM's sprite list read but for its last entry.
#include "e/friend_roster_task.h"
#include "e_test.h"
#include "ekit.h"

using namespace QZ_NS;

namespace e_friend_roster_task_test {

class TouchFilters : public etest::ETest {};

TEST_F(TouchFilters, ScriptRangesIncludeTheirEdgesOnly) {
  struct Case {
    u32 script;
    BOOL filtered;
  };
  for (const Case c : {Case{2799, FALSE}, {2800, TRUE}, {2999, TRUE}, {3000, FALSE}, {6999, FALSE}, {7000, TRUE},
                       {8799, TRUE}, {8800, FALSE}, {9999, FALSE}, {10000, TRUE}, {10100, TRUE}, {10149, TRUE},
                       {10150, FALSE}, {0, FALSE}}) {
    EXPECT_EQ(ov01_021F6BD0(c.script), c.filtered) << c.script;
  }
}

TEST_F(TouchFilters, TheSpriteListIgnoresItsLastEntry) {
  EXPECT_TRUE(ov01_021F6BB0(ekit::kTouchFilterSprites[0]));
  EXPECT_TRUE(ov01_021F6BB0(ekit::kTouchFilterSprites[42]));
  EXPECT_FALSE(ov01_021F6BB0(ekit::kTouchFilterSprites[43]));
  EXPECT_FALSE(ov01_021F6BB0(3)) << "a sprite the list doesn't hold";
}

} // namespace e_friend_roster_task_test
