// Event flags and work values in save block 45, the temporary flags, the
// ids that address nothing, and the object code indexes.
#include <cstring>
#include <vector>

#include "m1_test.h"
#include "m1/event_work.h"
#include "m1kit.h"

using namespace QZ_NS;
using m1test::M1Test;

namespace m1_event_work_test {

class EventWorkTest : public M1Test {
 protected:
  EventWork ew_{};
  // A copy of the whole structure, so that a comparison shows a write to any byte of it.
  std::vector<u8> Bytes() const { return std::vector<u8>((const u8 *)&ew_, (const u8 *)&ew_ + sizeof ew_); }
};

TEST_F(EventWorkTest, FlagsInTheBlockTheTemporaryAreaAndNowhere) {
  EXPECT_EQ(EventWork_GetBlockSize(), 1002u);
  // Settable but not inBlock marks a temporary flag, 0x4000 to 0x403F, which is kept outside the
  // structure. Flags 1 to 2911 live in the block; 0 and the gaps between the ranges address
  // nothing.
  struct Case {
    u32 flag;
    bool settable, inBlock;
  } cases[] = {{0, false, false},      {1, true, true},       {2911, true, true},    {2912, false, false},
               {0x3FFF, false, false}, {0x4000, true, false}, {0x403F, true, false}, {0x4040, false, false},
               {0xFFFF, false, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.flag);
    const std::vector<u8> before = Bytes();
    EventWork_FlagSet(&ew_, c.flag);
    EXPECT_EQ(EventWork_FlagGet(&ew_, c.flag), c.settable ? 1 : 0);
    EXPECT_EQ(Bytes() != before, c.inBlock);
    EventWork_FlagReset(&ew_, c.flag);
    EXPECT_EQ(EventWork_FlagGet(&ew_, c.flag), 0);
    // Equal bytes after the reset also prove that no neighbouring flag was touched.
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(EventWork_GetFlagBytePtr(&ew_, c.flag) != nullptr, c.settable);
  }
}

TEST_F(EventWorkTest, DailyFlagsAndRangesReset) {
  // 2719 lies just below the daily flags; 2720 and 2911 are cleared with them.
  for (u32 f : {2719u, 2720u, 2911u}) EventWork_FlagSet(&ew_, f);
  EventWork_ResetDailyFlags(&ew_);
  EXPECT_EQ(EventWork_FlagGet(&ew_, 2719), 1);
  EXPECT_EQ(EventWork_FlagGet(&ew_, 2720), 0);
  EXPECT_EQ(EventWork_FlagGet(&ew_, 2911), 0);
  // The daily reset raises this flag, and reading it clears it, so a caller sees 1 once.
  EXPECT_EQ(EventWork_GetHiddenItemRespawnFlag(&ew_), 1);
  EXPECT_EQ(EventWork_GetHiddenItemRespawnFlag(&ew_), 0);
  // The end of a flag range is included, since 2719 itself is cleared.
  EventWork_FlagResetRange(&ew_, 2700, 2719);
  EXPECT_EQ(EventWork_FlagGet(&ew_, 2719), 0);
}

// Work ids 0x4000-0x413D are the block's; any other gives a scratch value
// that reads 0 and drops what is written, with one line.
TEST_F(EventWorkTest, WorkValuesInsideTheBlockAndAScratchOutside) {
  *EventWork_GetWkPtr(&ew_, 0x4000) = 7;
  *EventWork_GetWkPtr(&ew_, 0x413D) = 9;
  EXPECT_EQ(ew_.work[0], 7);
  EXPECT_EQ(ew_.work[317], 9);
  const std::vector<u8> before = Bytes();
  for (u32 w : {0x3FFFu, 0x413Eu, 0u, 0xFFFFu}) {
    testing::internal::CaptureStderr();
    *EventWork_GetWkPtr(&ew_, w) = 0x1234;
    // The second fetch reads 0 although 0x1234 was just written through the first.
    EXPECT_EQ(*EventWork_GetWkPtr(&ew_, w), 0) << w;
    EXPECT_NE(testing::internal::GetCapturedStderr().find("outside the block"), std::string::npos);
  }
  EXPECT_EQ(Bytes(), before);
  // Unlike the flag range, a work range leaves out its end: equal ends clear nothing, and 0x413E
  // is needed to reach the last value, 0x413D.
  EventWork_WorkResetRange(&ew_, 0x4000, 0x4000);
  EXPECT_EQ(ew_.work[0], 7);
  EventWork_WorkResetRange(&ew_, 0x4000, 0x413E);
  EXPECT_EQ(ew_.work[0], 0);
  EXPECT_EQ(ew_.work[317], 0);
}

TEST_F(EventWorkTest, ObjectCodesIndexTheModelTable) {
  // Three code ranges are packed one after another: 0x1235 is 223 + 0x235 = 788, and 0x2000
  // follows at 789. Codes outside them fall back to index 10.
  struct Case {
    u32 code, index;
  } cases[] = {{0, 0},         {222, 222}, {223, 10},    {0x1000, 223}, {0x1235, 788},
               {0x1236, 10},   {0x2000, 789}, {0x2009, 798}, {0x200A, 10}, {0xFFFF, 10}};
  for (const Case &c : cases) EXPECT_EQ(GetIndexOfObjID(c.code), c.index) << c.code;
  for (u32 d = 0; d < 4; d++) EXPECT_EQ(ConvDirToRailDir(d), m1kit::kRailDirs[d]);
}

} // namespace m1_event_work_test
