// The heap checker at level 2 (QZPORT_HEAPCHECK=2 for this program): every
// registered heap is walked before each operation.
#include <gtest/gtest.h>

#include <csignal>

#include "fnd/tests/fnd_testing.h"
#include "diag/heapcheck.h"

namespace {

class HeapCheck2 : public FndHeapTest {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    PORT_HeapCheckReset();
  }
};

TEST_F(HeapCheck2, AnOperationOnOneHeapWalksAllOfThem) {
  FndHeapHandle x = Exp(1024), y = Exp(1024);
  void *p = QVS_FndAllocFromExpHeapEx(x, 32, 4);
  EXPECT_EXIT(
      {
        Block(p)->signature = 0;
        QVS_FndAllocFromExpHeapEx(y, 32, 4);
      },
      testing::KilledBySignal(SIGABRT), "heapcheck: kind=block-signature .*heap=#0 .*list=used entry=1 ");
  EXPECT_EQ(PORT_HeapCheckLevel, 2);
}

}  // namespace
