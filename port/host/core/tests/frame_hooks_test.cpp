// The frame hooks: the lock through the frame wait, the edition's hook, the
// benchmark clock and the benchmark seed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "host/frame_hooks.h"
#include "os/os_irq.h"
#include "host/qzgame.h"
#include "hw/sim_hw.h"
#include "core/threads.h"
#include "helper_rounds.h"
#include "testsupport/capture.h"

namespace {

// Checks what the host does around a frame by putting a made-up game row in PORT_Game and letting
// its callbacks record what they see. One test reads the lock depth at which the V-blank handler
// and the edition hook run, one reads ticks for frames it sets itself, and one counts pins and
// reseeds. The counters are never cleared, so the expected counts start from zero. A test that
// swaps PORT_Game puts the former row back.
int gDepthInWait = -1, gHookDepth = -1, gPins, gSeeds;
u32 gSeed;
void RecordWait() { gDepthInWait = PORT_GameLockDepth(); }
void EditionHook() { gHookDepth = PORT_GameLockDepth(); }
void Pin() { gPins++; }
void Seed(u32 s) {
  gSeed = s;
  gSeeds++;
}

qzgame gRow = {"KXEE", nullptr, nullptr, 0, Seed, nullptr, nullptr, nullptr, nullptr,
               0, 0, 0, 0, 0, Pin, EditionHook, nullptr, nullptr};

TEST(FrameHooks, EnginesM1AndM2WaitWithoutTheLockFAndEKeepIt) {
  const qzgame *before = PORT_Game;
  PORT_Game = &gRow;
  OS_SetIrqFunction(OS_IE_V_BLANK, RecordWait);
  // Locked twice, so the wait has to drop a nested lock to 0 and bring it back to exactly 2.
  PORT_GameLock();
  PORT_GameLock();
  u32 f0 = OS_GetVBlankCount();
  PORT_WaitIrq(1, OS_IE_V_BLANK);
  EXPECT_EQ(gDepthInWait, 0);
  EXPECT_EQ(gHookDepth, -1) << "no edition hook on engines M1 and M2";
  EXPECT_EQ(PORT_GameLockDepth(), 2);
  EXPECT_EQ(OS_GetVBlankCount(), f0 + 1) << "one host frame";
  EXPECT_EQ(PortVaz_WaitIrq(1, OS_IE_V_BLANK), 0);
  EXPECT_EQ(gDepthInWait, 2);
  EXPECT_EQ(gHookDepth, 2);
  ReleaseAll();
  OS_SetIrqFunction(OS_IE_V_BLANK, OS_IrqDummy);
  PORT_Game = before;
}

TEST(BenchClock, TicksFollowTheFrameAndOnePerCall) {
  setenv("QZPORT_BENCH_CLOCK", "", 1);  // set, even empty
  // A frame's first tick is frame * 560190 >> 6: frame 10 gives 5601900 / 64, cut to 87529.
  SetFrame(10);
  EXPECT_EQ(PORT_GetTick(), 87529u);
  EXPECT_EQ(PORT_GetTick(), 87530u);
  EXPECT_EQ(PORT_GetTick(), 87531u);
  SetFrame(11);
  EXPECT_EQ(PORT_GetTick(), 96282u);
  // The call above gave +0 and this loop gives +1 to +8750. From +8751 on the tick stands still,
  // which keeps it below frame 12's first tick, 105035.
  for (int i = 1; i < 8751; i++) PORT_GetTick();
  EXPECT_EQ(PORT_GetTick(), 96282u + 8751) << "the 8,752nd call";
  EXPECT_EQ(PORT_GetTick(), 96282u + 8751);
  // Far into a run the 64-bit product keeps counting.
  SetFrame(4000000);
  EXPECT_EQ(PORT_GetTick(), (u64)4000000 * 560190 >> 6);
}

TEST(BenchSeed, PinsAtTheFirstFrameAndReseedsOncePerStartAndReset) {
  const qzgame *before = PORT_Game;
  PORT_Game = &gRow;
  setenv("QZPORT_BENCH_SEED", "0", 1);
  PORT_BenchReset();  // the variable is read at the first frame after a reset
  CaptureStdout();
  SetFrame(4);
  for (int i = 0; i < 3; i++) PORT_BenchFrame();
  PORT_BenchReset();
  SetFrame(0);
  for (int i = 0; i < 3; i++) PORT_BenchFrame();
  std::string out = CapturedStdout();
  EXPECT_EQ(out, "benchpin: the generators reseeded at V-blank 4 (the LC too, the MT)\n"
                 "benchpin: the generators reseeded at V-blank 0 (the LC too, the MT)\n");
  EXPECT_EQ(gPins, 4) << "the early pin and the reseed, per start and per reset";
  EXPECT_EQ(gSeeds, 2);
  // A setting of 0 seeds with this value, not with 0.
  EXPECT_EQ(gSeed, 0x1234567u);
  gRow.pinLC = nullptr;
  PORT_BenchReset();
  setenv("QZPORT_BENCH_SEED", "7", 1);
  CaptureStdout();
  SetFrame(6);
  // The reseed waits for the second frame after a reset, so the line names 7 and not 6.
  PORT_BenchFrame();
  SetFrame(7);
  PORT_BenchFrame();
  EXPECT_EQ(CapturedStdout(),
            "benchpin: the generators reseeded at V-blank 7 (the LC not found, the MT)\n");
  gRow.pinLC = Pin;
  PORT_Game = before;
}

} // namespace
