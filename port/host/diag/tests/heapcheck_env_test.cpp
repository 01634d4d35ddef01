// QZPORT_HEAPCHECK is read once per process: each case runs in a child of
// its own with the variable set before the first heap operation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "fnd/fnd_expheap.h"
#include "diag/heapcheck.h"

namespace {

struct Case {
  const char *value;  // null: unset
  int level;
};

TEST(HeapCheckEnv, LevelIsClampedAndAnnounced) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const Case cases[] = {{nullptr, 0}, {"0", 0}, {"-3", 0}, {"abc", 0}, {"1", 1}, {"2", 2}, {"7", 2}};
  for (const Case &c : cases) {
    auto run = [&] {
      if (c.value) setenv("QZPORT_HEAPCHECK", c.value, 1);
      else unsetenv("QZPORT_HEAPCHECK");
      alignas(8) static u8 buf[512];
      FndHeapHandle h = QVS_FndCreateExpHeapEx(buf, sizeof buf, 0);
      PORT_HeapCheckFrame();
      QVS_FndDestroyExpHeap(h);
      std::exit(PORT_HeapCheckLevel == c.level ? 0 : 1);
    };
    if (c.level > 0) {
      EXPECT_EXIT(run(), testing::ExitedWithCode(0),
                  testing::StartsWith("heapcheck: on, level " + std::to_string(c.level) + "\n"))
          << (c.value ? c.value : "(unset)");
    } else {
      EXPECT_EXIT(run(), testing::ExitedWithCode(0), testing::IsEmpty()) << (c.value ? c.value : "(unset)");
    }
  }
}

}  // namespace
