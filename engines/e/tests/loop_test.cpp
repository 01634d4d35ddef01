// The loop through the engine's own start-up: the intro queued on overlay
// 60 and stepped once a pass, two frame waits a pass and one when the first
// half overran a frame, and the soft-reset keys held back by a lock.
#include "card/card.h"
#include "hw/sim_hw.h"
#include "os/os_irq.h"

#include "gx/gx_disp.h"
#include "host/options.h"

#include "e_test.h"
#include "e/port.h"
#include "e/main.h"
#include "e/overlay_manager.h"
#include "e/sys_task.h"
#include "e/system.h"

namespace {
int sWaits;
// Set: the first wait ends the entry (it never returns by itself).
bool sStopAtWait;
struct Stop {};
}

// The host's frame left out: each wait counts as one vertical blank.
extern "C" int __wrap__Z15PortVaz_WaitIrqij(int, OSIrqMask) {
  if (sStopAtWait) throw Stop{};
  sWaits++;
  QZ_NS::gSystem.vBlanksSinceWait++;
  return 1;
}

using namespace QZ_NS;

namespace e_loop_test {

using etest::Press;

class Loop : public etest::ETest {
 protected:
  void SetUp() override {
    ETest::SetUp();
    CARD_Enable(TRUE);
    VantorStartUp();
    sWaits = 0;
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

// Each entry stores its edition, the DMA channel and the music players'
// mask unless one is given, then comes up to its first frame wait.
using Entry = etest::ETest;

TEST_F(Entry, EachEntryStoresItsEditionAndKeepsAGivenMask) {
  const struct {
    void (*entry)(void);
    const char *given;
    u32 edition;
    const char *label, *mask;
  } kCases[] = {{VazMain, nullptr, 7, "VAZ", "82"}, {KyvMain, nullptr, 8, "KYV", "82"}, {KyvMain, "3", 8, "KYV", "3"}};
  for (const auto &c : kCases) {
    // The machine as the program started, as after a reset.
    MachineMemoryTest::SetUp();
    PortOvl_Reset();
    Press(0);  // the key registers are machine memory too
    QzOptionSet("QZPORT_MUSICPLAYERS", c.given);
    GXi_DmaId = 0;
    CARD_Enable(TRUE);
    sStopAtWait = true;
    EXPECT_THROW(c.entry(), Stop);
    sStopAtWait = false;
    EXPECT_EQ(PortGame_Edition(), c.edition);
    EXPECT_STREQ(PortGame_Label(), c.label);
    EXPECT_EQ(GXi_DmaId, 3);
    EXPECT_STREQ(QzOptionText("QZPORT_MUSICPLAYERS"), c.mask);
    EXPECT_EQ(gMainLoop.loadedOverlay, 60);
  }
  QzOptionSet("QZPORT_MUSICPLAYERS", nullptr);
}

} // namespace e_loop_test
