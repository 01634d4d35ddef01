// Held badges lose 10 polish a day down to 0; badges not held, and no
// days, change nothing; a polish past the scale is a failed check.
#include "f/field_clock.h"

#include "f/player.h"
#include "f/save_data.h"
#include "f/small_save_blocks.h"
#include "field_fixture.h"

using namespace QZ_NS;

namespace f_badge_dirt_test {

using ftest::gAsserts;

class BadgeDirt : public ftest::FieldSaveTest {
 protected:
  u32 *Polish() { return TrainerCaseSaveData_GetTrainerCaseSaveDataBadges(SaveData_GetTrainerCaseSaveData(save_)); }
  TrainerInfo *Info() { return (TrainerInfo *)SaveData_GetTrainerInfo(save_); }
};

TEST_F(BadgeDirt, HeldBadgesLoseTenADayDownToZero) {
  const struct {
    const char *what;
    bool held;
    u32 polish;
    s32 days;
    u32 after;
  } cases[] = {{"25 after 2 days", true, 25, 2, 5},   {"25 after 3 days", true, 25, 3, 0},
               {"199 after a day", true, 199, 1, 189}, {"0 stays", true, 0, 4, 0},
               {"not held", false, 150, 5, 150},       {"no days", true, 80, 0, 80},
               {"a clock set back", true, 80, -2, 80}, {"past the scale", true, 230, 1, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    gAsserts = 0;
    std::memset(Info(), 0, sizeof(TrainerInfo));
    if (c.held) TrainerInfo_SetBadge(Info(), 3);
    Polish()[3] = c.polish;
    Polish()[4] = 120;  // not held
    TrainerCase_AccumulateBadgeDirt(save_, c.days);
    EXPECT_EQ(Polish()[3], c.after);
    EXPECT_EQ(Polish()[4], 120u);
    EXPECT_EQ(gAsserts, c.polish >= 200 ? 1u : 0u);
  }
}

}  // namespace f_badge_dirt_test
