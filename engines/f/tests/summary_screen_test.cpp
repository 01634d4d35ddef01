// The summary screen's status icon: which frame a creature's HP and status
// condition pick, the first matching one winning.
#include "f/voskel.h"
#include "f/voskel_summary.h"

#include "voskel_fixture.h"

using namespace QZ_NS;

namespace f_summary_screen_test {

class SummaryStatusIcon : public ftest::VoskelTest {};

TEST_F(SummaryStatusIcon, FaintingThenPoisonSleepBurnFreezeParalysisInThatOrder) {
  struct Case {
    u16 hp;
    u32 status;
    u32 icon;
  } kCases[] = {
      {0, 0, SUMMARY_STATUS_ICON_FAINTED},
      {0, 0x8, SUMMARY_STATUS_ICON_FAINTED},
      {5, 0, SUMMARY_STATUS_ICON_NONE},
      {5, 0x8, SUMMARY_STATUS_ICON_POISONED},
      {5, 0x80, SUMMARY_STATUS_ICON_POISONED},
      {5, 0x80 | 0xF00, SUMMARY_STATUS_ICON_POISONED},
      {5, 0x1, SUMMARY_STATUS_ICON_ASLEEP},
      {5, 0x7, SUMMARY_STATUS_ICON_ASLEEP},
      {5, 0x2 | 0x8, SUMMARY_STATUS_ICON_POISONED},
      {5, 0x10, SUMMARY_STATUS_ICON_BURNED},
      {5, 0x4 | 0x10, SUMMARY_STATUS_ICON_ASLEEP},
      {5, 0x20, SUMMARY_STATUS_ICON_FROZEN},
      {5, 0x10 | 0x20, SUMMARY_STATUS_ICON_BURNED},
      {5, 0x40, SUMMARY_STATUS_ICON_PARALYSED},
      {5, 0x20 | 0x40, SUMMARY_STATUS_ICON_FROZEN},
      {5, 0x300, SUMMARY_STATUS_ICON_NONE},
  };
  Voskel z;
  Make(&z, fkit::kSpeciesMixed, 20);
  for (const Case &c : kCases) {
    Set(&z, VOSKEL_VALUE_CURRENT_HP, c.hp);
    Set(&z, VOSKEL_VALUE_STATUS, c.status);
    EXPECT_EQ(VoskelSummaryScreen_StatusIconAnimIdx(&z), c.icon) << "HP " << c.hp << ", status " << c.status;
  }
  EXPECT_EQ(VoskelSummaryScreen_StatusIconChar(), 64u);
  EXPECT_EQ(VoskelSummaryScreen_StatusIconPltt(), 65u);
  EXPECT_EQ(VoskelSummaryScreen_StatusIconCell(), 63u);
  EXPECT_EQ(VoskelSummaryScreen_StatusIconAnim(), 62u);
}

}  // namespace f_summary_screen_test
