// The loop through the engine's own start-up: the intro queued on overlay
// 60 and stepped once a pass, two frame waits a pass and one when the first
// half overran a frame, and the soft-reset keys held back by a lock.
#include "card/card.h"
#include "hw/sim_hw.h"
#include "os/os_irq.h"

#include "e_test.h"
#include "e/main.h"
#include "e/overlay_manager.h"
#include "e/sys_task.h"
#include "e/system.h"

namespace {
int sWaits;
}

// The host's frame left out: each wait counts as one vertical blank.
extern "C" int __wrap__Z15PortVaz_WaitIrqij(int, OSIrqMask) {
  sWaits++;
  QZ_NS::gSystem.vBlanksSinceWait++;
  return 1;
}

using namespace QZ_NS;

namespace e_loop_test {

class Loop : public etest::ETest {
 protected:
  void SetUp() override {
    ETest::SetUp();
    CARD_Enable(TRUE);
    Press(0);
    VantorStartUp();
    sWaits = 0;
  }
  static void Press(u32 keys) {
    SIM_Write<u16>(s_ioreg9, 0x130, (u16)(~keys & 0x3FF));
    SIM_Write<u16>(s_HW_MAIN_MEM_SYSTEM, 0x3A8, (u16)(0x7C00 & ~(keys & 0xC00)));
  }
};

TEST_F(Loop, TheIntroRunsOnOverlay60WithTwoWaitsAPass) {
  EXPECT_EQ(gMainLoop.pendingOverlay, 60);
  EXPECT_EQ(gMainLoop.args.resetKind, 0);
  EXPECT_EQ(gMainLoop.args.first, -1);
  for (int pass = 0; pass < 3; pass++) MainLoopPass();
  EXPECT_EQ(gMainLoop.loadedOverlay, 60);
  EXPECT_TRUE(PortOvl_IsLoaded(60));
  EXPECT_NE(gMainLoop.manager, nullptr);
  EXPECT_EQ(sWaits, 6);
  EXPECT_EQ(gSystem.frameCounter, 6u);
  EXPECT_EQ(gSystem.vBlanksSinceWait, 0u);
}

// A vertical blank that came during the first half (the interrupt counted
// it): the pass waits once.
void Overrun(SysTask *, void *) { gSystem.vBlanksSinceWait++; }

TEST_F(Loop, APassWhoseFirstHalfOverranWaitsOnce) {
  SysTask_CreateOnMainQueue(Overrun, nullptr, 0);
  MainLoopPass();
  EXPECT_EQ(sWaits, 1);
  EXPECT_EQ(gSystem.frameCounter, 1u);
}

// The keys of the soft reset do nothing while a lock bit is set.
TEST_F(Loop, TheSoftResetKeysWaitForTheLocks) {
  sub_0201A728(8);  // a save being written
  Press(PAD_BUTTON_L | PAD_BUTTON_R | PAD_BUTTON_START | PAD_BUTTON_SELECT);
  for (int pass = 0; pass < 3; pass++) MainLoopPass();
  EXPECT_EQ(sWaits, 6);
  EXPECT_EQ(gMainLoop.loadedOverlay, 60);
}

} // namespace e_loop_test
