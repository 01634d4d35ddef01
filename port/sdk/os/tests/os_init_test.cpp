/*
 * Runs the whole start-up once with a hook that logs step names, then drives pieces of the
 * start-up code directly: lock words, VRAM bank ownership, firmware copy and CRC calls, and the
 * answers given for hardware the host lacks. Results are judged by return values and by what ends
 * up in the simulated memory blocks, such as s_ioreg9 and s_HW_MAIN_MEM_SYSTEM. The state behind
 * these calls is global, so the VRAM case sets it up again before it checks exact masks.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "mi/mi_dma.h"
#include "os/os_arena.h"
#include "os/os_init.h"
#include "pxi/pxi.h"
#include "hw/sim_hw.h"
#include "testsupport/capture.h"
#include "thread_list.h"

namespace {

using OsInit = KeepsThreadList;

std::vector<std::string> gSteps;

TEST_F(OsInit, StepsRunInTheirOrder) {
  OSi_InitStepHook = [](const char *step) { gSteps.push_back(step); };
  OS_Init();
  // The hook comes off before the second OS_Init below, so gSteps holds the steps of a single
  // start-up.
  OSi_InitStepHook = nullptr;
  const std::vector<std::string> want = {
      "PXI_Init",       "OS_InitArena",       "OS_InitLock",     "OS_InitArenaEx",        "OS_InitIrqTable",
      "OS_SetIrqStackChecker", "OS_InitException", "MI_Init",     "OS_InitVAlarm",         "OSi_InitVramExclusive",
      "OS_InitThread",  "OS_InitReset",       "CTRDG_Init",      "CARD_Init",             "MI_InitWramManager",
      "PM_Init",        "OSi_WaitVCount0"};
  EXPECT_EQ(gSteps, want);
  // The steps took effect.
  EXPECT_EQ(OS_GetArenaLo(OS_ARENA_MAIN), s_HW_MAIN_MEM + 0xE3E0);
  EXPECT_EQ(SIM_Read<u32>(s_ioreg9, MI_DMA_REG_BASE + 8), 0x81400001u);
  EXPECT_TRUE(PXI_IsCallbackReady(PXI_FIFO_TAG_OS, PXI_PROC_ARM9));
  EXPECT_NE(SIM_Read<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_LOCK_AREA), 0u);

  // Steps with a once-only flag keep it: a second start-up leaves the arena.
  OS_SetArenaLo(OS_ARENA_MAIN, s_HW_MAIN_MEM + 0x20000);
  // The low end was just moved to 0x20000; an arena step that did its work twice would bring back
  // the 0xE3E0 seen above.
  OS_Init();
  EXPECT_EQ(OS_GetArenaLo(OS_ARENA_MAIN), s_HW_MAIN_MEM + 0x20000);
}

int gCtrl;
// Counts its calls, which shows that the lock functions run it on a successful lock or unlock and
// skip it on a refused one.
void Ctrl() { gCtrl++; }

TEST_F(OsInit, WordLocks) {
  OSLockWord lock = {};
  gCtrl = 0;
  EXPECT_EQ(OS_TryLockByWord(5, &lock, Ctrl), 0);
  EXPECT_EQ(gCtrl, 1);
  EXPECT_EQ(lock.ownerID, 5);
  EXPECT_EQ(OS_ReadOwnerOfLockWord(&lock), 5);
  // A refused try returns the holder's ID, here 5, while 0 means the lock was taken.
  EXPECT_EQ(OS_TryLockByWord(7, &lock, Ctrl), 5);
  EXPECT_EQ(gCtrl, 1);
  // An unlock under the wrong ID gives -2 and leaves the lock with 5, which is why the next unlock
  // still succeeds.
  EXPECT_EQ(OS_UnlockByWord(7, &lock, Ctrl), -2);
  EXPECT_EQ(OS_UnlockByWord(5, &lock, Ctrl), 0);
  EXPECT_EQ(gCtrl, 2);
  EXPECT_EQ(lock.lockFlag, 0u);

  // Lock id 0, the only one handed out, never waits and leaves the word 0.
  EXPECT_EQ(OS_GetLockID(), 0);
  EXPECT_EQ(OS_LockCartridge((u16)OS_GetLockID()), 0);
  EXPECT_EQ(OS_LockCartridge((u16)OS_GetLockID()), 0);
  EXPECT_EQ(OS_LockCard(0), 0);
  EXPECT_EQ(OS_TryLockCard(0), 0);
  EXPECT_EQ(SIM_Read<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_CARD_LOCK), 0u);
  EXPECT_EQ(OS_UnlockCard(0), 0);
  EXPECT_EQ(OS_UnlockCartridge(0), 0);
  EXPECT_EQ(OS_UnLockCard(3), 0);

  volatile u32 word = 11;
  EXPECT_EQ(MI_SwapWord(22, &word), 11u);
  EXPECT_EQ(word, 22u);
  volatile u8 byte = 1;
  // The new value is cut to its low byte, so 0x102 stores 2.
  EXPECT_EQ(MI_SwapByte(0x102, &byte), 1);
  EXPECT_EQ(byte, 2);
}

TEST_F(OsInit, OnlyOneThreadTakesAFreeWord) {
  OSLockWord lock = {};
  std::atomic<int> winners{0};
  std::vector<std::thread> threads;
  // IDs start at 1 because a loser gets the winner's ID back; a winner with ID 0 would look like
  // success to the others.
  for (u16 id = 1; id <= 8; id++)
    threads.emplace_back([&, id] {
      if (OS_TryLockByWord(id, &lock, nullptr) == 0) winners++;
    });
  for (auto &t : threads) t.join();
  EXPECT_EQ(winners, 1);
}

TEST_F(OsInit, VramBanksAreHeldPerOwner) {
  OSi_InitVramExclusive();
  EXPECT_EQ(OSi_TryLockVram(0x3, 1), 1);
  EXPECT_EQ(OSi_TryLockVram(0x2, 2), 0);
  // Locking held banks again succeeds but is not counted: the single unlock below frees banks 0
  // and 1 although owner 1 locked them twice.
  EXPECT_EQ(OSi_TryLockVram(0x3, 1), 1);
  EXPECT_EQ(OSi_TryLockVram(0x104, 2), 1);
  EXPECT_EQ(OSi_vramLockId[8], 2);
  OSi_UnlockVram(0x1FF, 1);  // frees only what 1 holds
  EXPECT_EQ(OSi_vramExclusive, 0x104u);
  EXPECT_EQ(OSi_TryLockVram(0x2, 2), 1);
  EXPECT_EQ(OSi_TryLockVram(0x200, 3), 1);  // bit 9 is no bank
  EXPECT_EQ(OSi_vramExclusive, 0x106u);
}

TEST_F(OsInit, FirmwareCpuSetAndCrc) {
  u16 src16[8] = {0xABCD, 2, 3, 4, 5, 6, 7, 8}, dst16[8] = {};
  // The low part of the control word is the unit count, 4, and 0x01000000 repeats the first unit
  // instead of stepping through the source. With 0x04000000, used below, the units are 32 bits
  // wide.
  SVC_CpuSet(src16, dst16, 0x01000004);
  for (int i = 0; i < 4; i++) EXPECT_EQ(dst16[i], 0xABCD) << i;
  EXPECT_EQ(dst16[4], 0);
  SVC_CpuSet(src16, dst16, 3);
  EXPECT_EQ(dst16[2], 3);
  EXPECT_EQ(dst16[3], 0xABCD);

  u32 src32[16] = {0x11223344, 2, 3}, dst32[17] = {};
  SVC_CpuSet(src32, dst32, 0x04000002);
  EXPECT_EQ(dst32[1], 2u);
  EXPECT_EQ(dst32[2], 0u);
  SVC_CpuSetFast(src32, dst32, 0x01000003);  // rounded up to 8 units
  EXPECT_EQ(dst32[7], 0x11223344u);
  EXPECT_EQ(dst32[8], 0u);

  const u8 data[3] = {'1', '2', '3'};
  // An odd length is rounded down, so the third byte does not count.
  EXPECT_EQ(SVC_GetCRC16(0xFFFF, data, 3), SVC_GetCRC16(0xFFFF, data, 2));
  // The reflected 0x8005 polynomial from 0xFFFF without a final inversion:
  // a well-known request frame of a serial bus protocol and its check word.
  const u8 frame[6] = {0x01, 0x03, 0x00, 0x00, 0x00, 0x0A};
  EXPECT_EQ(SVC_GetCRC16(0xFFFF, frame, 6), 0xCDC5);
  EXPECT_EQ(SVC_GetCRC16(0x1FFFF, frame, 7), 0xCDC5);  // low 16 bits of the start, even length
}

TEST_F(OsInit, HostHasNoCachesOrPartner) {
  EXPECT_EQ(DC_Enable(), 0u);
  EXPECT_EQ(OS_GetProtectionRegion3(), 0u);
  // The address is masked before the low bits go in: 0x02345678 & 0xFFFFF000 is 0x02345000, and
  // 0x2B on top gives 0x0234502B.
  EXPECT_EQ(OSi_CalcPRParam(0x02345678, 0x2B, 0xFFFFF000), 0x0234502Bu);
  CaptureStderr();
  u8 area[4] = {};
  OSi_SyncWithOtherProc(0, area);
  OSi_SyncWithOtherProc(1, area);
  std::string err = CapturedStderr();
  // Two calls, one line: the notice is not repeated.
  EXPECT_EQ(err, "qzport: OSi_SyncWithOtherProc: no second processor on the host; not waiting\n");
}

}  // namespace
