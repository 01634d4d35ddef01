#include <gtest/gtest.h>

#include <cstdint>

#include "core/machine.h"

namespace {

// A range the snapshot can't keep ends the program with a clear line, dense
// or sparse, so no reset later reports "done" over memory it never restored.
TEST(MachineKeepDeathTest, ARangeThatCantBeKeptEndsTheProgram) {
  static u8 byte;
  // Far more than any allocation can give; the bytes are never read.
  u8 *const begin = &byte;
  u8 *const huge = (u8 *)((uintptr_t)begin + ((uintptr_t)1 << 60));
  EXPECT_EXIT(
      {
        AddRange("big", begin, huge, false);
        Snapshot();
      },
      testing::ExitedWithCode(1),
      "machine: no memory to keep big \\(1152921504606846976 bytes\\): resets can't restore it");
  EXPECT_EXIT(
      {
        for (int i = 0; i < 21; i++) AddRange("r", begin, begin + 1, false);
      },
      testing::ExitedWithCode(1), "machine: no room to keep r \\(20 ranges at most\\)");
}

}  // namespace
