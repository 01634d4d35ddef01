/*
 * Runs the cartridge-slot calls against the simulated slot and checks their fixed answers, the
 * bounds of the copy, read and write calls, and the asynchronous path. The suite starts the thread
 * system and the slot once, and the tests then share that state. The asynchronous test hands a
 * callback to the task thread and follows it through two atomics.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>

#include "ctrdg/ctrdg.h"
#include "os/os_thread.h"
#include "hw/sim_hw.h"
#include "host/host_services.h"

namespace {

int CountThreads(const char *name) {
  int n = 0;
  for (OS_Thread *t = OSi_ThreadInfo.list; t; t = t->next)
    if (std::strcmp(t->name, name) == 0) n++;
  return n;
}

class Ctrdg : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The thread system comes up first because CTRDG_Init starts a task thread.
    OS_InitThread();
    CTRDG_Init();
  }
};

TEST_F(Ctrdg, EmptySlotAnswersOfTheHost) {
  for (int i = 0; i < 3; i++) {
    EXPECT_TRUE(CTRDG_IsExisting());
    EXPECT_FALSE(CTRDG_IsZupCartridge());
    EXPECT_TRUE(CTRDG_IsOptionCartridge());
    EXPECT_EQ(CTRDG_GetZupGameCode(), 0u);
    EXPECT_EQ(CTRDG_GetZupMakerCode(), 0u);
    EXPECT_FALSE(CTRDG_IsBitID(0xFF));
    EXPECT_FALSE(CTRDG_IsNumberID(1));
    EXPECT_FALSE(CTRDG_IsPulledOut());
    EXPECT_FALSE(CTRDG_IsZupCartridgePulledOut());
    EXPECT_FALSE(CTRDG_IsOptionCartridgePulledOut());
    EXPECT_TRUE(CTRDG_IsExistedAtInit());
  }
  EXPECT_FALSE(CTRDG_IsEnabled()) << "start-up leaves access disabled";
}

TEST_F(Ctrdg, InitTwiceMakesOneTaskThread) {
  CTRDG_Init();
  CTRDG_Init();
  EXPECT_EQ(CountThreads("CTRDGi_TaskThread"), 1);
  EXPECT_EQ(ctrdgi_task_work.thread.priority, 20u);
  CTRDG_DummyInit();
  EXPECT_EQ(CountThreads("CTRDGi_TaskThread"), 1);
}

TEST_F(Ctrdg, AccessesStayInsideTheCartridgeArea) {
  u8 out[8];
  std::memset(out, 0x55, sizeof out);
  const void *rom = (const void *)(uintptr_t)CTRDG_ROM_ADDRESS;
  EXPECT_TRUE(CTRDG_CpuCopy8(rom, out, sizeof out));
  for (u8 b : out) EXPECT_EQ(b, 0);

  u32 v = 1;
  EXPECT_TRUE(CTRDG_Read32((const u32 *)(uintptr_t)(CTRDG_ROM_ADDRESS + 0x100), &v));
  EXPECT_EQ(v, 0u);
  EXPECT_TRUE(CTRDG_Read16((const u16 *)(uintptr_t)CTRDG_ROM_ADDRESS, nullptr));

  // Outside the simulated window: refused, nothing read or written.
  std::memset(out, 0x55, sizeof out);
  // The copy starts 4 bytes before the end of the window and asks for 8, so half of it would lie
  // outside; the whole copy has to be refused.
  EXPECT_FALSE(CTRDG_CpuCopy8((const void *)(uintptr_t)(CTRDG_ROM_ADDRESS + CTRDG_ROM_SIZE - 4), out, 8));
  EXPECT_EQ(out[0], 0x55);
  EXPECT_FALSE(CTRDG_Write8(out, 1));
  EXPECT_EQ(out[0], 0x55);
  EXPECT_FALSE(CTRDG_Read8((const u8 *)(uintptr_t)0x0A000000, out));

  // A write goes to the cartridge area, and the slot is still there.
  u8 *p = (u8 *)(uintptr_t)(CTRDG_ROM_ADDRESS + 0x40);
  EXPECT_TRUE(CTRDG_Write8(p, 0x9C));
  EXPECT_EQ(s_HW_CTRDG_ROM[0x40], 0x9C);
  // Puts the simulated byte back to zero, so later reads of the area find it as it was.
  s_HW_CTRDG_ROM[0x40] = 0;
}

TEST_F(Ctrdg, ZupSaveIsNeverFound) {
  EXPECT_EQ(CTRDG_IdentifyZupBackup(CTRDG_ZUP_FLASH_512K), 1);
  // The pointer is checked even though the call returned 1: it has moved to entry 3 of the 512K
  // list.
  EXPECT_EQ(ctrdgi_fl_flash, ctrdgi_flash_list_512k[3]);
  EXPECT_EQ(CTRDG_IdentifyZupBackup(CTRDG_ZUP_FLASH_1M), 1);
  EXPECT_EQ(ctrdgi_fl_flash, ctrdgi_flash_list_1m[2]);
  EXPECT_EQ(CTRDG_IdentifyZupBackup(CTRDG_ZUP_SRAM), 0);
  EXPECT_EQ(CTRDG_IdentifyZupBackup(7), 1);
  EXPECT_NE(CTRDG_EraseZupFlashChip(), 0);
}

std::atomic<int> gDone{0};
std::atomic<u32> gResult{0};
u32 Done(CTRDGTaskInfo *t) {
  // The result is stored before the count goes up, so a test that sees the new count also sees its
  // result.
  gResult = t->result;
  gDone++;
  return 0;
}

TEST_F(Ctrdg, AsyncWorkRunsOnTheTaskThreadThenCallsBack) {
  u8 buf[16];
  CTRDG_ReadZupFlashAsync(0, 0, buf, sizeof buf, Done);
  for (int i = 0; i < 2000 && gDone == 0; i++) PORT_Sleep(1);
  EXPECT_EQ(gDone, 1);
  EXPECT_EQ(gResult, (u32)CTRDG_ZUP_RESULT_ERROR);
  // The callback having run does not show that the request slot is free, so the second request
  // waits for nextTask to clear.
  for (int i = 0; i < 200 && ctrdgi_task_work.nextTask; i++) PORT_Sleep(1);
  CTRDG_WriteZupSramAsync(0, buf, sizeof buf, Done);
  for (int i = 0; i < 2000 && gDone == 1; i++) PORT_Sleep(1);
  EXPECT_EQ(gDone, 2);
}

}  // namespace
